#include "platform/qt/qt_serial_port.hpp"

#include "platform/serial_open_failure.hpp"

#include <QCoreApplication>
#include <QSerialPort>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kvl {
namespace {

QSerialPort::Parity qtParity(char parity) {
    switch (parity) {
    case 'E':
        return QSerialPort::EvenParity;
    case 'O':
        return QSerialPort::OddParity;
    case 'M':
        return QSerialPort::MarkParity;
    case 'S':
        return QSerialPort::SpaceParity;
    default:
        return QSerialPort::NoParity;
    }
}

std::string groupOf(const struct stat& info) {
    const group* owner = ::getgrgid(info.st_gid);
    return owner != nullptr ? owner->gr_name : std::string();
}

// Qt reports a busy device and a forbidden one alike; the device itself tells them apart.
std::string describeFailure(int port, const std::string& device, const QSerialPort& serial) {
    struct stat info {};
    if (::stat(device.c_str(), &info) != 0 || serial.error() == QSerialPort::DeviceNotFoundError)
        return serialOpenFailureText(port, device, SerialOpenProblem::Missing);
    if (::access(device.c_str(), R_OK | W_OK) != 0)
        return serialOpenFailureText(port, device, SerialOpenProblem::NoPermission, groupOf(info));
    if (serial.error() == QSerialPort::PermissionError)
        return serialOpenFailureText(port, device, SerialOpenProblem::Busy);
    return serialOpenFailureText(port, device, SerialOpenProblem::Other,
                                 serial.errorString().toStdString());
}

// How long a write may wait for the system to take its bytes before it counts as failed.
constexpr int kWriteBoundMs = 2000;

} // namespace

std::unique_ptr<SerialPort> makeSerialPort(PortTable table) {
    // Qt's port needs an application object; the command line has none of its own.
    if (!QCoreApplication::instance()) {
        static int argc = 1;
        static char name[] = "kvl";
        static char* argv[] = {name, nullptr};
        static QCoreApplication application(argc, argv);
    }
    return std::make_unique<QtSerialPort>(std::move(table));
}

QtSerialPort::QtSerialPort(PortTable table)
    : table_(std::move(table)), serial_(std::make_unique<QSerialPort>()) {}

QtSerialPort::~QtSerialPort() = default;

bool QtSerialPort::selectPort(int number) {
    if (isOpen() || number < kFirstPortNumber || number > kLastPortNumber) return false;
    port_ = number;
    return true;
}

bool QtSerialPort::setSettings(std::string_view text) {
    auto parsed = parseLineSettings(text);
    if (!parsed) return false;
    settings_ = *parsed;
    if (isOpen()) applySettings();
    return true;
}

bool QtSerialPort::setBufferSizes(int input, int output) {
    // Qt's receive buffer grows as needed and it has no transmit buffer of its own; a limit would
    // only make it leave bytes in the system's smaller buffer, where a fast line loses them.
    return !isOpen() && input >= 0 && output >= 0;
}

bool QtSerialPort::open() {
    if (isOpen()) return true;
    std::string device = table_.deviceOf(port_);
    if (device.empty()) {
        openError_ = serialOpenFailureText(port_, device, SerialOpenProblem::NoDevice);
        return false;
    }
    serial_->setPortName(QString::fromStdString(device));
    if (!serial_->open(QIODevice::ReadWrite)) {
        openError_ = describeFailure(port_, device, *serial_);
        serial_->clearError();
        return false;
    }
    openError_.clear();
    lostError_.clear();
    applySettings();
    return true;
}

void QtSerialPort::close() {
    if (serial_->isOpen()) serial_->close();
}

bool QtSerialPort::isOpen() const {
    return serial_->isOpen();
}

void QtSerialPort::applySettings() {
    serial_->setBaudRate(settings_.baud);
    serial_->setParity(qtParity(settings_.parity));
    serial_->setDataBits(static_cast<QSerialPort::DataBits>(settings_.dataBits));
    serial_->setStopBits(settings_.stopBits == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop);
    serial_->setFlowControl(QSerialPort::NoFlowControl);
}

// Qt fills its buffer only when asked or from the event loop, and a caller's polling loop may
// run without one.
void QtSerialPort::takeArrivedBytes() {
    if (serial_->isOpen() && !serial_->waitForReadyRead(0)) noteFailedWait();
}

// A wait that found nothing is normal; one that failed because the device went away is not (an
// unplugged adapter reports a resource error, a hung-up pseudo-terminal a read error).
void QtSerialPort::noteFailedWait() {
    const auto error = serial_->error();
    if ((error == QSerialPort::ResourceError || error == QSerialPort::ReadError) &&
        lostError_.empty())
        lostError_ = serialLostText(port_, table_.deviceOf(port_));
    serial_->clearError();
}

std::string QtSerialPort::read() {
    if (!isOpen()) return {};
    takeArrivedBytes();
    QByteArray bytes = readLength_ > 0 ? serial_->read(readLength_) : serial_->readAll();
    return bytes.toStdString();
}

bool QtSerialPort::write(std::string_view bytes) {
    if (!isOpen()) return false;
    if (serial_->write(bytes.data(), static_cast<qint64>(bytes.size())) !=
        static_cast<qint64>(bytes.size()))
        return false;
    while (serial_->bytesToWrite() > 0)
        if (!serial_->waitForBytesWritten(kWriteBoundMs)) {
            serial_->clearError();
            return false;
        }
    return true;
}

int QtSerialPort::bytesWaiting() {
    if (!isOpen()) return 0;
    takeArrivedBytes();
    return static_cast<int>(serial_->bytesAvailable());
}

bool QtSerialPort::waitForBytes(int milliseconds) {
    if (bytesWaiting() > 0) return true;
    if (!isOpen() || milliseconds <= 0) return false;
    if (!serial_->waitForReadyRead(milliseconds)) noteFailedWait();
    return serial_->bytesAvailable() > 0;
}

void QtSerialPort::setRts(bool on) {
    // A pseudo-terminal has no handshake lines; like every port failure, the next read tells.
    if (isOpen() && !serial_->setRequestToSend(on)) serial_->clearError();
}

void QtSerialPort::setDtr(bool on) {
    if (isOpen() && !serial_->setDataTerminalReady(on)) serial_->clearError();
}

void QtSerialPort::clearParityReplace() {
    // Qt opens the port raw with parity checks off, so bytes already pass as received.
}

} // namespace kvl
