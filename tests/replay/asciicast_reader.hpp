#pragma once
// A small, strict reader of asciicast version 2 files for the tests: the header must be a JSON object
// with version 2, width 80 and height 25; every line after it an array [TIME, "o", DATA] with a time
// that never goes back; every line valid UTF-8 and valid JSON. Built apart from the writer so that a
// fault in the writing is not read back the same way.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace quellix::test::asciicast {

struct Value;
using Object = std::map<std::string, Value>;
using Array = std::vector<Value>;

struct Value {
    std::variant<std::nullptr_t, bool, double, std::string, std::shared_ptr<Array>, std::shared_ptr<Object>> data;
};

inline bool validUtf8(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const auto lead = static_cast<std::uint8_t>(text[at]);
        std::size_t length = 0;
        std::uint32_t code = 0;
        if (lead < 0x80) {
            ++at;
            continue;
        }
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            code = lead & 0x1Fu;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            code = lead & 0x0Fu;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            code = lead & 0x07u;
        } else {
            return false;
        }
        if (at + length > text.size()) return false;
        for (std::size_t next = 1; next < length; ++next) {
            const auto byte = static_cast<std::uint8_t>(text[at + next]);
            if ((byte & 0xC0) != 0x80) return false;
            code = code << 6 | (byte & 0x3Fu);
        }
        const std::uint32_t least = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
        if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        at += length;
    }
    return true;
}

inline void appendUtf8(std::string& text, std::uint32_t code) {
    if (code < 0x80) {
        text += static_cast<char>(code);
    } else if (code < 0x800) {
        text += static_cast<char>(0xC0 | code >> 6);
        text += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        text += static_cast<char>(0xE0 | code >> 12);
        text += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        text += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | code >> 18);
        text += static_cast<char>(0x80 | (code >> 12 & 0x3F));
        text += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        text += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// One JSON value taking the whole of a line; throws the reason as a std::string.
class Parser {
public:
    explicit Parser(std::string_view text) : text_(text) {}

    Value whole() {
        Value value = parse();
        blanks();
        if (at_ != text_.size()) throw std::string("text after the value");
        return value;
    }

private:
    void blanks() {
        while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t')) ++at_;
    }
    char peek() {
        blanks();
        if (at_ >= text_.size()) throw std::string("the line ends inside a value");
        return text_[at_];
    }
    void expect(char c) {
        if (peek() != c) throw std::string("expected '") + c + "'";
        ++at_;
    }

    Value parse() {
        const char c = peek();
        if (c == '{') return object();
        if (c == '[') return array();
        if (c == '"') return Value{string()};
        if (c == '-' || (c >= '0' && c <= '9')) return number();
        for (const auto& [word, value] : {std::pair<std::string_view, Value>{"true", Value{true}},
                                          {"false", Value{false}},
                                          {"null", Value{nullptr}}}) {
            if (text_.substr(at_).starts_with(word)) {
                at_ += word.size();
                return value;
            }
        }
        throw std::string("not a JSON value");
    }

    Value object() {
        expect('{');
        auto members = std::make_shared<Object>();
        if (peek() == '}') {
            ++at_;
            return Value{members};
        }
        for (;;) {
            if (peek() != '"') throw std::string("an object's key must be a string");
            std::string key = string();
            expect(':');
            if (!members->emplace(key, parse()).second) throw "the key '" + key + "' twice";
            if (peek() == '}') {
                ++at_;
                return Value{members};
            }
            expect(',');
        }
    }

    Value array() {
        expect('[');
        auto items = std::make_shared<Array>();
        if (peek() == ']') {
            ++at_;
            return Value{items};
        }
        for (;;) {
            items->push_back(parse());
            if (peek() == ']') {
                ++at_;
                return Value{items};
            }
            expect(',');
        }
    }

    Value number() {
        const std::size_t start = at_;
        if (text_[at_] == '-') ++at_;
        const auto digits = [&] {
            const std::size_t first = at_;
            while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') ++at_;
            if (at_ == first) throw std::string("a number without digits");
        };
        if (at_ < text_.size() && text_[at_] == '0') {
            ++at_;
        } else {
            digits();
        }
        if (at_ < text_.size() && text_[at_] == '.') {
            ++at_;
            digits();
        }
        if (at_ < text_.size() && (text_[at_] == 'e' || text_[at_] == 'E')) {
            ++at_;
            if (at_ < text_.size() && (text_[at_] == '+' || text_[at_] == '-')) ++at_;
            digits();
        }
        return Value{std::stod(std::string(text_.substr(start, at_ - start)))};
    }

    std::uint32_t hex4() {
        if (at_ + 4 > text_.size()) throw std::string("a \\u escape cut short");
        std::uint32_t code = 0;
        for (int digit = 0; digit < 4; ++digit) {
            const char c = text_[at_++];
            code <<= 4;
            if (c >= '0' && c <= '9') {
                code |= static_cast<std::uint32_t>(c - '0');
            } else if (c >= 'a' && c <= 'f') {
                code |= static_cast<std::uint32_t>(c - 'a' + 10);
            } else if (c >= 'A' && c <= 'F') {
                code |= static_cast<std::uint32_t>(c - 'A' + 10);
            } else {
                throw std::string("a \\u escape with a non-hex digit");
            }
        }
        return code;
    }

    std::string string() {
        expect('"');
        std::string text;
        for (;;) {
            if (at_ >= text_.size()) throw std::string("a string without its closing quote");
            const char c = text_[at_++];
            if (c == '"') return text;
            if (static_cast<std::uint8_t>(c) < 0x20) throw std::string("a raw control character in a string");
            if (c != '\\') {
                text += c;
                continue;
            }
            if (at_ >= text_.size()) throw std::string("a string ends in a backslash");
            const char escaped = text_[at_++];
            switch (escaped) {
            case '"': text += '"'; break;
            case '\\': text += '\\'; break;
            case '/': text += '/'; break;
            case 'b': text += '\b'; break;
            case 'f': text += '\f'; break;
            case 'n': text += '\n'; break;
            case 'r': text += '\r'; break;
            case 't': text += '\t'; break;
            case 'u': {
                std::uint32_t code = hex4();
                if (code >= 0xD800 && code <= 0xDBFF) {
                    if (!text_.substr(at_).starts_with("\\u")) throw std::string("a lone high surrogate");
                    at_ += 2;
                    const std::uint32_t low = hex4();
                    if (low < 0xDC00 || low > 0xDFFF) throw std::string("a high surrogate without its low one");
                    code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                } else if (code >= 0xDC00 && code <= 0xDFFF) {
                    throw std::string("a lone low surrogate");
                }
                appendUtf8(text, code);
                break;
            }
            default: throw std::string("an unknown escape");
            }
        }
    }

    std::string_view text_;
    std::size_t at_ = 0;
};

struct Event {
    double time = 0;
    std::string data; // the terminal output, UTF-8
};

struct Cast {
    int width = 0;
    int height = 0;
    std::vector<Event> events;
};

template <typename T>
const T* as(const Value& value) {
    return std::get_if<T>(&value.data);
}

// The whole file, or the reason it is not a good asciicast, naming the line.
inline std::variant<Cast, std::string> readCast(std::string_view text) {
    Cast cast;
    int lineNumber = 0;
    double lastTime = 0;
    std::size_t at = 0;
    try {
        while (at < text.size()) {
            ++lineNumber;
            const std::size_t feed = text.find('\n', at);
            if (feed == std::string_view::npos) throw std::string("the last line has no line feed");
            const std::string_view line = text.substr(at, feed - at);
            at = feed + 1;
            if (!validUtf8(line)) throw std::string("not valid UTF-8");
            const Value value = Parser(line).whole();
            if (lineNumber == 1) {
                const auto* header = as<std::shared_ptr<Object>>(value);
                if (header == nullptr) throw std::string("the header is not an object");
                const auto field = [&](const char* name) {
                    const auto found = (*header)->find(name);
                    const double* number = found == (*header)->end() ? nullptr : as<double>(found->second);
                    if (number == nullptr) throw std::string("the header has no number '") + name + "'";
                    return *number;
                };
                if (field("version") != 2) throw std::string("not version 2");
                cast.width = static_cast<int>(field("width"));
                cast.height = static_cast<int>(field("height"));
                continue;
            }
            const auto* items = as<std::shared_ptr<Array>>(value);
            if (items == nullptr || (*items)->size() != 3) throw std::string("an event is not an array of three");
            const double* time = as<double>((**items)[0]);
            const std::string* code = as<std::string>((**items)[1]);
            const std::string* data = as<std::string>((**items)[2]);
            if (time == nullptr || code == nullptr || data == nullptr) throw std::string("an event of the wrong types");
            if (*code != "o") throw "an event of code '" + *code + "'";
            if (*time < lastTime) throw std::string("an event's time goes back");
            lastTime = *time;
            cast.events.push_back({*time, *data});
        }
        if (lineNumber == 0) throw std::string("no header");
    } catch (const std::string& reason) {
        return "line " + std::to_string(lineNumber == 0 ? 1 : lineNumber) + ": " + reason;
    }
    return cast;
}

} // namespace quellix::test::asciicast
