/*
 * Carries host calls into a Java VM through JNI. A call fetches the environment of its thread,
 * attaching the thread if needed, then builds a PreparedCall that checks the signature against the
 * arguments, looks up class and method and converts the values; it is invoked only if all of that
 * worked. Text crosses the border as UTF-16 through the converters here, which replace malformed
 * input rather than fail. The state shared between threads is the VM pointer, while the record of
 * an attachment belongs to its thread.
 */
#include "engine/jni/JniHost.h"

#include <atomic>
#include <cstdint>

namespace engine {
namespace {

// Atomic because the thread that stores the VM need not be the one that reads it.
std::atomic<JavaVM*> theVM{nullptr};

constexpr char32_t kReplacement = 0xFFFD;

// Detaches, when its thread ends, a thread that this library attached (threads the VM made itself
// stay as they are).
struct AttachedThread {
    // Stays null on threads that were attached elsewhere, which is what keeps the destructor from
    // detaching them.
    JavaVM* vm = nullptr;
    ~AttachedThread() {
        if (vm != nullptr) {
            vm->DetachCurrentThread();
        }
    }
};
thread_local AttachedThread attachedThread;

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Expects a valid code point. Above U+FFFF it writes a surrogate pair: U+1F600 less 0x10000 is
// 0xF600, whose upper bits 0x3D give 0xD83D and lower ten bits 0x200 give 0xDE00.
void appendUtf16(std::u16string& out, char32_t c) {
    if (c < 0x10000) {
        out += static_cast<char16_t>(c);
    } else {
        c -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (c >> 10));
        out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    }
}

// One code point from the UTF-8 text at `i` (advanced past it). Overlong forms, surrogates, values
// above U+10FFFF and cut sequences give U+FFFD and skip just the first byte.
char32_t nextCodePoint(std::string_view s, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80) {
        ++i;
        return lead;
    }
    std::size_t length = 0;
    char32_t c = 0;
    // The smallest value that needs this sequence length; anything below it is an overlong form.
    // The bytes C0 80 decode to 0, under the minimum of 0x80, so they are refused.
    char32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, c = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, c = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, c = lead & 0x07, minimum = 0x10000;
    } else {
        ++i;
        return kReplacement;
    }
    // Checked before the continuation bytes are read, so a sequence cut off by the end of the text
    // is not read past it.
    if (i + length > s.size()) {
        ++i;
        return kReplacement;
    }
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            // Moving on by one byte lets the byte that broke the sequence be decoded afresh, so a
            // valid character right after a damaged one survives.
            ++i;
            return kReplacement;
        }
        c = (c << 6) | (byte(i + k) & 0x3F);
    }
    if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        ++i;
        return kReplacement;
    }
    i += length;
    return c;
}

// The parameter kinds of a JNI method signature that host calls may use, and its return type.
enum class Kind { String, Int, Bool };
struct Signature {
    std::vector<Kind> params;
    char result = 0;
};

// Gives nullopt for a parameter type outside the three kinds and for a return type that is not
// exactly one character, so object and array results are refused.
std::optional<Signature> parseSignature(std::string_view sig) {
    constexpr std::string_view kString = "Ljava/lang/String;";
    if (sig.empty() || sig.front() != '(') {
        return std::nullopt;
    }
    Signature out;
    std::size_t i = 1;
    while (i < sig.size() && sig[i] != ')') {
        if (sig[i] == 'I') {
            out.params.push_back(Kind::Int), ++i;
        } else if (sig[i] == 'Z') {
            out.params.push_back(Kind::Bool), ++i;
        } else if (sig.substr(i, kString.size()) == kString) {
            out.params.push_back(Kind::String), i += kString.size();
        } else {
            return std::nullopt;
        }
    }
    // Exactly one character must follow ')'. In "(I)V" the scan stops at 2 and the size is 4.
    // Without a ')' the scan ends at the size itself and fails here too.
    if (i + 2 != sig.size()) {
        return std::nullopt;
    }
    out.result = sig[i + 1];
    return out;
}

// The values are later handed over as untyped unions that the VM reads by signature, so count and
// kinds must agree before any call.
bool argumentsMatch(const Signature& sig, const std::vector<HostArg>& args) {
    if (sig.params.size() != args.size()) {
        return false;
    }
    for (std::size_t k = 0; k < args.size(); ++k) {
        const bool ok = (sig.params[k] == Kind::String && std::holds_alternative<std::string>(args[k])) ||
                        (sig.params[k] == Kind::Int && std::holds_alternative<int>(args[k])) ||
                        (sig.params[k] == Kind::Bool && std::holds_alternative<bool>(args[k]));
        if (!ok) {
            return false;
        }
    }
    return true;
}

// A looked-up static method with its converted arguments; releases its local references.
class PreparedCall {
public:
    PreparedCall(JNIEnv* env, const std::string& cls, const std::string& method, const std::string& sig,
                 char wantedResult, const std::vector<HostArg>& args)
        : env_(env) {
        // A malformed signature, a wrong return type or unfitting arguments end here with method_
        // still null, so the caller sees the same result as for a missing method.
        const auto parsed = parseSignature(sig);
        if (env_ == nullptr || !parsed || parsed->result != wantedResult || !argumentsMatch(*parsed, args)) {
            return;
        }
        class_ = env_->FindClass(cls.c_str());
        if (class_ == nullptr) {
            env_->ExceptionClear();  // NoClassDefFoundError
            return;
        }
        method_ = env_->GetStaticMethodID(class_, method.c_str(), sig.c_str());
        if (method_ == nullptr) {
            env_->ExceptionClear();  // NoSuchMethodError; Java would rethrow it on return
            return;
        }
        for (const HostArg& arg : args) {
            jvalue value{};
            if (const auto* text = std::get_if<std::string>(&arg)) {
                jstring s = newJavaString(env_, *text);
                if (s == nullptr) {
                    env_->ExceptionClear();
                    // Makes found() false, so the method is not called with an incomplete argument
                    // list. The destructor still releases the strings already made.
                    method_ = nullptr;
                    return;
                }
                // Kept separately from values_ because the union does not tell which entries are
                // references to release.
                strings_.push_back(s);
                value.l = s;
            } else if (const auto* number = std::get_if<int>(&arg)) {
                value.i = static_cast<jint>(*number);
            } else {
                value.z = std::get<bool>(arg) ? JNI_TRUE : JNI_FALSE;
            }
            values_.push_back(value);
        }
    }
    // Local references otherwise last until control returns to Java or the thread detaches, so a
    // long-running native thread would pile them up. When env_ is null both members are empty and
    // it is not touched.
    ~PreparedCall() {
        for (jstring s : strings_) {
            env_->DeleteLocalRef(s);
        }
        if (class_ != nullptr) {
            env_->DeleteLocalRef(class_);
        }
    }
    PreparedCall(const PreparedCall&) = delete;
    PreparedCall& operator=(const PreparedCall&) = delete;

    [[nodiscard]] bool found() const { return method_ != nullptr; }

    void callVoid() {
        env_->CallStaticVoidMethodA(class_, method_, values_.data());
        clearThrown();
    }
    bool callBool() {
        const jboolean result = env_->CallStaticBooleanMethodA(class_, method_, values_.data());
        // The exception check comes first so that it runs whatever the result is. A method that
        // threw counts as found and answers false, not nullopt.
        return !clearThrown() && result == JNI_TRUE;
    }

private:
    // A host method that throws must not take the rendering thread down with it (nor leave the
    // exception to surface in whatever Java code called into the library).
    bool clearThrown() {
        if (env_->ExceptionCheck() == JNI_TRUE) {
            env_->ExceptionClear();
            return true;
        }
        return false;
    }

    JNIEnv* env_;
    jclass class_ = nullptr;
    jmethodID method_ = nullptr;
    std::vector<jstring> strings_;
    std::vector<jvalue> values_;
};

}  // namespace

void setJavaVM(JavaVM* vm) {
    theVM.store(vm);
}

JavaVM* javaVM() {
    return theVM.load();
}

JNIEnv* currentJniEnv(JavaVM* vm) {
    if (vm == nullptr) {
        return nullptr;
    }
    void* env = nullptr;
    const jint state = vm->GetEnv(&env, JNI_VERSION_1_4);
    if (state == JNI_OK) {
        return static_cast<JNIEnv*>(env);
    }
    // Only a detached thread can be helped by attaching; other failures, such as an unsupported
    // JNI version, give null.
    if (state != JNI_EDETACHED) {
        return nullptr;
    }
    if (vm->AttachCurrentThread(&env, nullptr) != JNI_OK) {
        return nullptr;
    }
    // Noted only after a successful attach. Later calls on this thread then get their environment
    // from GetEnv, and the thread is detached once, when it ends.
    attachedThread.vm = vm;
    return static_cast<JNIEnv*>(env);
}

std::u16string utf8ToUtf16(std::string_view utf8) {
    std::u16string out;
    // Enough for any input: a code unit comes from at least one byte, and a four-byte sequence
    // gives just two units.
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        appendUtf16(out, nextCodePoint(utf8, i));
    }
    return out;
}

std::string utf16ToUtf8(std::u16string_view utf16) {
    std::string out;
    // The worst case is three bytes for a unit; a surrogate pair takes four bytes for two units.
    out.reserve(utf16.size() * 3);
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        const char16_t unit = utf16[i];
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
            utf16[i + 1] <= 0xDFFF) {
            // Reverses the split in appendUtf16: 0xD83D and 0xDE00 give 0x10000 + 0xF400 + 0x200,
            // which is U+1F600.
            const char32_t c = 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) +
                               (static_cast<char32_t>(utf16[i + 1]) - 0xDC00);
            appendUtf8(out, c);
            // Skips the low half of the pair, which the loop would otherwise report as unpaired.
            ++i;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            appendUtf8(out, kReplacement);
        } else {
            appendUtf8(out, unit);
        }
    }
    return out;
}

jstring newJavaString(JNIEnv* env, const std::string& utf8) {
    const std::u16string units = utf8ToUtf16(utf8);
    static_assert(sizeof(jchar) == sizeof(char16_t));
    // The length is passed explicitly, so a NUL inside the text does not end the string.
    return env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
}

std::string javaStringToUtf8(JNIEnv* env, jstring text) {
    if (text == nullptr) {
        return {};
    }
    const jsize length = env->GetStringLength(text);
    const jchar* chars = env->GetStringChars(text, nullptr);
    if (chars == nullptr) {
        env->ExceptionClear();
        return {};
    }
    // Converted before the release below, since the view points into the characters the VM lent
    // out; they need not end in NUL, hence the separate length.
    std::string out = utf16ToUtf8(
        std::u16string_view(reinterpret_cast<const char16_t*>(chars), static_cast<std::size_t>(length)));
    env->ReleaseStringChars(text, chars);
    return out;
}

bool JniHost::callStaticVoid(const std::string& cls, const std::string& method, const std::string& sig,
                             const std::vector<HostArg>& args) {
    PreparedCall call(currentJniEnv(vm_), cls, method, sig, 'V', args);
    if (!call.found()) {
        return false;
    }
    call.callVoid();
    return true;
}

std::optional<bool> JniHost::callStaticBool(const std::string& cls, const std::string& method,
                                            const std::string& sig, const std::vector<HostArg>& args) {
    PreparedCall call(currentJniEnv(vm_), cls, method, sig, 'Z', args);
    if (!call.found()) {
        return std::nullopt;
    }
    return call.callBool();
}

}  // namespace engine
