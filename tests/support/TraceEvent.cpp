/*
 * Parses one trace line as JSON and reads its fields without failing on bad input. The typed
 * readers go through the subscript operator, which yields a shared null for an invalid line or a
 * missing key, and each then falls back to its own default.
 */
#include "tests/support/TraceEvent.h"

#include <ostream>

namespace pantrio::test {
namespace {

const rapidjson::Value& nullValue() {
    // Static because callers receive a reference that must outlive the call.
    static const rapidjson::Value null;
    return null;
}

}  // namespace

Event::Event(std::string line) : line_(std::make_shared<const std::string>(std::move(line))) {
    auto doc = std::make_shared<rapidjson::Document>();
    doc->Parse(line_->c_str(), line_->size());
    doc_ = std::move(doc);
}

bool Event::valid() const {
    return !doc_->HasParseError() && doc_->IsObject();
}

bool Event::has(const char* key) const {
    return valid() && doc_->HasMember(key);
}

const rapidjson::Value& Event::operator[](const char* key) const {
    // FindMember may only be used on an object, so other lines must leave here.
    if (!valid()) {
        return nullValue();
    }
    const auto it = doc_->FindMember(key);
    return it == doc_->MemberEnd() ? nullValue() : it->value;
}

std::string Event::str(const char* key) const {
    const rapidjson::Value& v = (*this)[key];
    return v.IsString() ? std::string(v.GetString(), v.GetStringLength()) : std::string();
}

double Event::number(const char* key) const {
    return asNumber((*this)[key]);
}

long long Event::integer(const char* key) const {
    const rapidjson::Value& v = (*this)[key];
    // Reading int64 directly keeps values above 2^53 exact; a fraction such as 2.9 goes through
    // double and truncates to 2.
    return v.IsInt64() ? v.GetInt64() : static_cast<long long>(asNumber(v));
}

bool Event::boolean(const char* key) const {
    const rapidjson::Value& v = (*this)[key];
    return v.IsBool() && v.GetBool();
}

std::ostream& operator<<(std::ostream& out, const Event& event) {
    return out << event.line();
}

double asNumber(const rapidjson::Value& value) {
    return value.IsNumber() ? value.GetDouble() : 0.0;
}

}  // namespace pantrio::test
