// Widget tests on an offscreen screen of 800 x 500 logical pixels, the size of a small laptop
// display, at the scale factor in QT_SCALE_FACTOR (1 when unset): the screen's physical size
// grows with the factor, so its logical size stays the same.

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

int main(int argc, char** argv) {
    const char* factorText = std::getenv("QT_SCALE_FACTOR");
    const double factor = factorText && *factorText ? std::atof(factorText) : 1.0;
    const auto config = std::filesystem::temp_directory_path() /
                        ("kvl-screen-" + std::to_string(::getpid()) + ".json");
    std::ofstream(config) << "{\"screens\": [{\"name\": \"small\", \"x\": 0, \"y\": 0, \"width\": "
                          << static_cast<int>(800 * factor)
                          << ", \"height\": " << static_cast<int>(500 * factor)
                          << ", \"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1}]}\n";
    ::setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config.string()).c_str(), 1);
    int result = 0;
    {
        QApplication app(argc, argv);
        ::testing::InitGoogleTest(&argc, argv);
        result = RUN_ALL_TESTS();
    }
    std::filesystem::remove(config);
    return result;
}
