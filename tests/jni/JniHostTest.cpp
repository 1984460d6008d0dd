// The real JNI host backend inside a real JVM (made in this process with -Xcheck:jni), and the
// exact text conversion it relies on.
#include <gtest/gtest.h>
#include <jni.h>

#include <ostream>
#include <string>
#include <thread>

#include "engine/jni/JniHost.h"

#ifndef PANTRIO_HARNESS_CLASSES
#error "PANTRIO_HARNESS_CLASSES must name the folder of the compiled harness classes"
#endif

namespace {

using engine::JniHost;

// FindClass takes the class name with slashes, not dots, and the host is handed the same spelling.
constexpr const char* kEcho = "pantrio/harness/Echo";
// The same text as Echo.SAMPLE, in UTF-8.
const std::string kSample = std::string("A \xC3\xA9 \xE6\xAD\xA4\xE6\x96\xB9\xE6\xB3\x95 \xF0\x9F\x98\x80") +
                            std::string(1, '\0') + "z";

// One text in both encodings. The name becomes the end of the test's name, so it must be unique
// and use only letters, digits or underscores.
struct Utf8Utf16 {
    const char* name;
    std::string utf8;
    std::u16string utf16;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// Utf8Utf16.
void PrintTo(const Utf8Utf16& text, std::ostream* out) {
    *out << text.name;
}

class TextConversion : public testing::TestWithParam<Utf8Utf16> {};

// Each direction is checked against the table, not against the other's output, so matching
// mistakes in the two converters cannot cancel out.
TEST_P(TextConversion, RoundTripsExactly) {
    EXPECT_EQ(engine::utf8ToUtf16(GetParam().utf8), GetParam().utf16);
    EXPECT_EQ(engine::utf16ToUtf8(GetParam().utf16), GetParam().utf8);
}

// Worked pair for OutsideTheBmp: U+1F600 less 0x10000 is 0xF600; its top ten bits, 0x3D, give
// 0xD83D and its low ten, 0x200, give 0xDE00. The Nul texts carry a length of 3 because a plain
// literal would end at the zero.
INSTANTIATE_TEST_SUITE_P(Texts, TextConversion,
                         testing::Values(Utf8Utf16{"Empty", "", u""}, Utf8Utf16{"Ascii", "ascii", u"ascii"},
                                         Utf8Utf16{"TwoBytes", "\xC3\xA9", u"\u00E9"},
                                         Utf8Utf16{"ThreeBytes", "jni:\xE6\xAD\xA4\xE6\x96\xB9\xE6\xB3\x95",
                                                   u"jni:\u6B64\u65B9\u6CD5"},
                                         Utf8Utf16{"OutsideTheBmp", "\xF0\x9F\x98\x80", u"\xD83D\xDE00"},
                                         Utf8Utf16{"Highest", "\xF4\x8F\xBF\xBF", u"\xDBFF\xDFFF"},
                                         Utf8Utf16{"Nul", std::string("a\0b", 3),
                                                   std::u16string(u"a\0b", 3)}),
                         [](const testing::TestParamInfo<Utf8Utf16>& param) { return param.param.name; });

TEST(TextConversion, MalformedInputBecomesReplacementCharacters) {
    struct Case {
        std::string utf8;
        std::u16string utf16;
    };
    // These only run one way, since the replacement loses the original bytes. Each rejected byte
    // yields its own U+FFFD: four bytes above the range give four, while "\xC3x" gives one and
    // keeps the x.
    const Case cases[] = {
        {"\xC3", u"\uFFFD"},            // cut short
        {"\xC3x", u"\uFFFDx"},          // continuation missing
        {"\xC0\xAF", u"\uFFFD\uFFFD"},  // overlong '/'
        {"\xED\xA0\xBD\xED\xB8\x80",
         u"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},          // surrogates as modified UTF-8 writes them
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
        {"\xFF", u"\uFFFD"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engine::utf8ToUtf16(c.utf8), c.utf16) << testing::PrintToString(c.utf8);
    }
    EXPECT_EQ(engine::utf16ToUtf8(u"\xD800x"), "\xEF\xBF\xBDx");  // unpaired high surrogate
    EXPECT_EQ(engine::utf16ToUtf8(u"\xDC00"), "\xEF\xBF\xBD");    // lone low surrogate
}

// One JVM for the whole program (a process cannot make a second one).
class JavaVm : public testing::Environment {
public:
    void SetUp() override {
        // The option stores only a pointer, so this string must outlive the JNI_CreateJavaVM call.
        std::string classPath = std::string("-Djava.class.path=") + PANTRIO_HARNESS_CLASSES;
        JavaVMOption options[2];
        options[0].optionString = classPath.data();
        options[1].optionString = const_cast<char*>("-Xcheck:jni");
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = 2;
        args.options = options;
        // With JNI_FALSE an option the JVM does not know makes creation fail instead of being
        // dropped silently.
        args.ignoreUnrecognized = JNI_FALSE;
        JNIEnv* env = nullptr;
        // The creating thread becomes attached to the JVM, which is why the tests on it can get an
        // environment later.
        ASSERT_EQ(JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args), JNI_OK);
        engine::setJavaVM(vm);
    }
    static JavaVM* vm;
};
JavaVM* JavaVm::vm = nullptr;

class JniHostTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(JavaVm::vm, nullptr);
        env_ = engine::currentJniEnv(JavaVm::vm);
        ASSERT_NE(env_, nullptr);
        echo_ = env_->FindClass(kEcho);
        ASSERT_NE(echo_, nullptr);
    }
    // Runs even when SetUp stopped early, hence the null check. DeleteLocalRef is allowed while an
    // exception is pending, so the check after it still sees one.
    void TearDown() override {
        if (echo_ != nullptr) {
            env_->DeleteLocalRef(echo_);
        }
        EXPECT_FALSE(env_->ExceptionCheck()) << "the backend left an exception pending";
    }

    // The name must be an existing static String field of Echo. The local reference is deleted by
    // hand because no Java frame returns here to release it.
    std::string stringField(const char* name) {
        jfieldID field = env_->GetStaticFieldID(echo_, name, "Ljava/lang/String;");
        auto value = static_cast<jstring>(env_->GetStaticObjectField(echo_, field));
        std::string text = engine::javaStringToUtf8(env_, value);
        env_->DeleteLocalRef(value);
        return text;
    }
    int intField(const char* name) {
        return env_->GetStaticIntField(echo_, env_->GetStaticFieldID(echo_, name, "I"));
    }

    // Built with the fixture, before its SetUp; JavaVm::vm is already set because environments are
    // set up before the first test.
    JniHost host_{JavaVm::vm};
    JNIEnv* env_ = nullptr;
    jclass echo_ = nullptr;
};

// The sample's NUL and emoji are what JNI's modified UTF-8 writes differently from standard UTF-8,
// so a conversion through it would fail here.
TEST_F(JniHostTest, TextCrossesExactlyBothWays) {
    EXPECT_EQ(stringField("SAMPLE"), kSample) << "Java to UTF-8";
    EXPECT_EQ(host_.callStaticBool(kEcho, "isSample", "(Ljava/lang/String;)Z", {kSample}), true)
        << "UTF-8 to Java";

    ASSERT_TRUE(host_.callStaticVoid(kEcho, "take", "(Ljava/lang/String;I)V", {kSample, 42}));
    EXPECT_EQ(stringField("last"), kSample);
    EXPECT_EQ(intField("lastNumber"), 42);
}

// The method answers the opposite of its argument, so neither a constant answer nor an empty
// optional can pass both lines.
TEST_F(JniHostTest, PassesBooleansAndReadsTheAnswer) {
    EXPECT_EQ(host_.callStaticBool(kEcho, "flag", "(Z)Z", {false}), true);
    EXPECT_EQ(host_.callStaticBool(kEcho, "flag", "(Z)Z", {true}), false);
}

TEST_F(JniHostTest, FailedLookupsCallNothingAndLeaveNoException) {
    // Echo's static fields outlive a single test in the shared JVM, so the count is compared with
    // its starting value, not with zero.
    const int before = intField("calls");
    EXPECT_FALSE(host_.callStaticVoid(kEcho, "noSuchMethod", "()V", {}));
    EXPECT_FALSE(env_->ExceptionCheck());
    EXPECT_FALSE(
        host_.callStaticVoid("pantrio/harness/NoSuchClass", "take", "(Ljava/lang/String;I)V", {"x", 1}));
    EXPECT_FALSE(env_->ExceptionCheck());
    // A method that exists but under another signature is not found either.
    EXPECT_FALSE(host_.callStaticVoid(kEcho, "take", "(Ljava/lang/String;Z)V", {"x", true}));
    EXPECT_FALSE(env_->ExceptionCheck());
    // has_value tells a call that never happened from one that answered false.
    EXPECT_FALSE(host_.callStaticBool(kEcho, "noSuchMethod", "()Z", {}).has_value());
    EXPECT_FALSE(env_->ExceptionCheck());
    // Arguments that do not fit the signature are refused before Java sees them.
    EXPECT_FALSE(host_.callStaticVoid(kEcho, "take", "(Ljava/lang/String;I)V", {7, 1}));
    EXPECT_EQ(intField("calls"), before);
}

TEST_F(JniHostTest, ExceptionThrownByTheHostIsCleared) {
    // True means the call was made, even though the Java method threw.
    EXPECT_TRUE(host_.callStaticVoid(kEcho, "boom", "()V", {}));
    EXPECT_FALSE(env_->ExceptionCheck());
}

TEST_F(JniHostTest, CallsFromAThreadTheVmDoesNotKnow) {
    // Each round starts a fresh, unattached thread. The text is the same both times, so the round
    // number proves that the second call arrived.
    for (int round = 0; round < 2; ++round) {
        bool called = false;
        std::thread worker([&] {
            void* env = nullptr;
            EXPECT_EQ(JavaVm::vm->GetEnv(&env, JNI_VERSION_1_4), JNI_EDETACHED);
            JniHost host(JavaVm::vm);
            called = host.callStaticVoid(kEcho, "take", "(Ljava/lang/String;I)V", {"from a worker", round});
        });
        // Joining first makes it safe to read what the worker wrote to called.
        worker.join();
        EXPECT_TRUE(called);
        EXPECT_EQ(stringField("last"), "from a worker");
        EXPECT_EQ(intField("lastNumber"), round);
    }
}

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // GoogleTest takes ownership of the environment, which must be registered before
    // RUN_ALL_TESTS.
    testing::AddGlobalTestEnvironment(new JavaVm());
    return RUN_ALL_TESTS();
}
