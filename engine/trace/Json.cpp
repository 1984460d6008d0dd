#include "engine/trace/Json.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace engine {

namespace {

void writeString(std::string& out, const std::string& s) {
    out.push_back('"');
    for (unsigned char ch : s) {
        switch (ch) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (ch < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", ch);
                    out += buf;
                } else {
                    out.push_back(static_cast<char>(ch));
                }
        }
    }
    out.push_back('"');
}

void writeNumber(std::string& out, double v) {
    if (!std::isfinite(v)) {
        out += "null";
        return;
    }
    if (v == 0) {
        out += "0";  // also for -0, which would only be noise in a trace
        return;
    }
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, end);
}

}  // namespace

Json& Json::set(std::string key, Json value) {
    if (isNull()) {
        value_ = Object{};
    }
    std::get<Object>(value_).emplace_back(std::move(key), std::move(value));
    return *this;
}

Json& Json::push(Json value) {
    if (isNull()) {
        value_ = Array{};
    }
    std::get<Array>(value_).push_back(std::move(value));
    return *this;
}

std::string Json::dump() const {
    std::string out;
    dumpTo(out);
    return out;
}

void Json::dumpTo(std::string& out) const {
    struct Visitor {
        std::string& out;
        void operator()(std::monostate) const { out += "null"; }
        void operator()(bool v) const { out += v ? "true" : "false"; }
        void operator()(std::int64_t v) const { out += std::to_string(v); }
        void operator()(double v) const { writeNumber(out, v); }
        void operator()(const std::string& v) const { writeString(out, v); }
        void operator()(const Array& v) const {
            out.push_back('[');
            for (std::size_t i = 0; i < v.size(); ++i) {
                if (i != 0) {
                    out.push_back(',');
                }
                v[i].dumpTo(out);
            }
            out.push_back(']');
        }
        void operator()(const Object& v) const {
            out.push_back('{');
            for (std::size_t i = 0; i < v.size(); ++i) {
                if (i != 0) {
                    out.push_back(',');
                }
                writeString(out, v[i].first);
                out.push_back(':');
                v[i].second.dumpTo(out);
            }
            out.push_back('}');
        }
    };
    std::visit(Visitor{out}, value_);
}

}  // namespace engine
