// Widget tests on an offscreen screen of 800 x 500 logical pixels at the scale factor that
// QT_SCALE_FACTOR gives: a small laptop screen, at 1 or at HiDPI.

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

int main(int argc, char** argv) {
    const char* factorText = std::getenv("QT_SCALE_FACTOR");
    const int factor =
        factorText != nullptr && std::atoi(factorText) > 0 ? std::atoi(factorText) : 1;
    const std::filesystem::path config = std::filesystem::temp_directory_path() /
                                         ("kvl-screen-" + std::to_string(::getpid()) + ".json");
    {
        std::ofstream out(config);
        out << R"({"screens": [{"name": "small", "x": 0, "y": 0, "width": )" << 800 * factor
            << R"(, "height": )" << 500 * factor
            << R"(, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})";
    }
    ::setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config.string()).c_str(), 1);
    QApplication app(argc, argv);
    std::filesystem::remove(config);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
