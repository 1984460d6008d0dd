#pragma once

#include <jni.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/jni/HostBackend.h"

namespace engine {

// The Java VM of the process, handed over when the library is loaded (JNI_OnLoad); null before.
void setJavaVM(JavaVM* vm);
[[nodiscard]] JavaVM* javaVM();

// The calling thread's JNI environment. A thread that is not attached to the VM yet is attached here
// and detached again when it ends. Null when there is no VM or attaching fails.
[[nodiscard]] JNIEnv* currentJniEnv(JavaVM* vm);

// Exact text conversion between UTF-8 and UTF-16. The JNI's own "UTF" functions speak modified
// UTF-8, which writes characters outside the Basic Multilingual Plane as two 3-byte surrogates and
// NUL as two bytes, so nothing that leaves or enters Java goes through them. Malformed input (bad
// UTF-8 bytes, unpaired surrogates) becomes U+FFFD.
[[nodiscard]] std::u16string utf8ToUtf16(std::string_view utf8);
[[nodiscard]] std::string utf16ToUtf8(std::u16string_view utf16);

// A new local reference to a Java string holding the UTF-8 text (null if the VM is out of memory).
[[nodiscard]] jstring newJavaString(JNIEnv* env, const std::string& utf8);
// The text of a Java string as UTF-8; a null reference gives "".
[[nodiscard]] std::string javaStringToUtf8(JNIEnv* env, jstring text);

// The host backend inside a real Java VM: every call looks the class and the static method up anew
// (the host may be replaced between calls), clears the exception a failed lookup leaves pending, and
// converts the arguments by the JNI signature. Calls may come from any thread.
//
//   engine::setJavaVM(vm);  // in JNI_OnLoad
//   auto backend = std::make_unique<engine::JniHost>(engine::javaVM());
//   backend->callStaticVoid("com/example/Host", "ping", "(Ljava/lang/String;I)V", {"hello", 1});
class JniHost final : public HostBackend {
public:
    explicit JniHost(JavaVM* vm) : vm_(vm) {}

    bool callStaticVoid(const std::string& cls, const std::string& method, const std::string& sig,
                        const std::vector<HostArg>& args) override;
    std::optional<bool> callStaticBool(const std::string& cls, const std::string& method,
                                       const std::string& sig, const std::vector<HostArg>& args) override;

private:
    JavaVM* vm_;
};

}  // namespace engine
