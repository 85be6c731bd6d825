#pragma once
// A small streaming JSON writer for the command-line tool's output.

#include <string>
#include <string_view>
#include <vector>

namespace kvl {

class JsonWriter {
  public:
    JsonWriter& beginObject();
    JsonWriter& endObject();
    JsonWriter& beginArray();
    JsonWriter& endArray();
    JsonWriter& key(std::string_view name);
    JsonWriter& value(std::string_view text);
    JsonWriter& value(const char* text) { return value(std::string_view(text)); }
    // Written without the noise of its arithmetic (roundedNumber).
    JsonWriter& value(double number);
    JsonWriter& value(long long number);
    JsonWriter& value(int number) { return value(static_cast<long long>(number)); }
    JsonWriter& value(bool flag);

    template <typename T> JsonWriter& field(std::string_view name, const T& v) {
        key(name);
        return value(v);
    }

    // The text so far; complete once every object and array is closed.
    const std::string& text() const { return out_; }

  private:
    void separate();
    void newline();
    std::string out_;
    std::vector<bool> first_; // per open container: nothing written in it yet
    bool afterKey_ = false;
};

std::string jsonQuoted(std::string_view text);

} // namespace kvl
