/*
 * Runs a listening quiz of twelve questions on one layer: six shuffled words in a first pass, then
 * the same six again. Each question is a chain of callbacks: a picture scene is built, a timer
 * makes the lion say the word, the end of that animation opens the answers, and a touch starts a
 * reaction whose end leads to the next question or the win overlay. canAnswer guards the chain,
 * because a new lion animation cuts short the running one and its callback. leaving_ limits the
 * layer to one scene change.
 */
#include "game/quiz/Fruits_TestLayer.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>

#include "engine/actions/Animation.h"
#include "engine/actions/Composite.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Clock.h"
#include "engine/core/Rand48.h"
#include "engine/core/Random.h"
#include "engine/director/Director.h"
#include "engine/engine/Engine.h"
#include "engine/input/Touch.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"
#include "game/app/toolkit/Frames.h"
#include "game/app/toolkit/PersonalApi.h"
#include "game/quiz/MyWinLayer.h"
#include "game/quiz/QuizData.h"
#include "game/scenes/NewChooseLayer.h"
#include "game/scenes/TQMainLayer.h"

namespace pantrio {
namespace {

constexpr const char* kPageName = "Fruits_Test";
constexpr const char* kMusic = "s65backgroundmusic.mp3";
constexpr const char* kBackSound = "basebackaudio.mp3";
constexpr int kStarBatchCapacity = 29;
constexpr int kAnswerSceneZ = 10;
constexpr int kWinLayerZ = 99;
constexpr int kFlyingStarZ = 1000;
constexpr float kFirstWordDelay = 1.0f;
constexpr float kNextWordDelay = 1.0f;
constexpr float kHintDelay = 1.5f;
constexpr float kEndPause = 0.5f;
constexpr float kStarFlight = 2.0f;

// Children of the quiz that never change: one row a node.
struct Fixed {
    const char* name;
    bool fromFrame;
    engine::Point position;
    float scaleX;
    int z;
    // A negative tag means the child is added without one.
    int tag;
    // The member that keeps the sprite for later use, or null when nothing needs it again.
    engine::Sprite* Fruits_TestLayer::*kept;
};

// Lists 1..count in order, without skip. Counting starts at 1, so the default skip of 0 drops
// nothing; upTo(4, 2) gives 1, 3, 4.
std::vector<int> upTo(int count, int skip = 0) {
    std::vector<int> out;
    for (int n = 1; n <= count; ++n) {
        if (n != skip) {
            out.push_back(n);
        }
    }
    return out;
}

std::vector<int> concat(std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The even-odds choice: the 48-bit generator seeded with the time right before, the first sound when
// the number modulo 20 is 10 or more.
const char* evenOdds(const char* first, const char* second) {
    // The generator is seeded anew on each call, so two calls at the same whole clock value pick
    // the same sound.
    engine::Rand48 generator(static_cast<long>(engine::clock().now()));
    return generator.next() % 20 >= 10 ? first : second;
}

// Slot j counts from 0: j = 0 lies at x 180 and the twelfth star, j = 11, at 180 + 990 = 1170.
engine::Point starSlot(int j) {
    return {180.0f + 90.0f * static_cast<float>(j), 722.0f};
}

}  // namespace

std::string quiz::pictureFrame(int n) {
    // The longest int takes 11 characters, which makes 21 with the fixed parts, so the name and
    // its ending null fit.
    char name[32];
    std::snprintf(name, sizeof name, "s98Img%04d.png", n);
    return name;
}

std::string quiz::wordFrame(int n) {
    char name[32];
    std::snprintf(name, sizeof name, "s98%04d.png", n);
    return name;
}

// A Fisher-Yates shuffle in place: entry i changes places with itself or a later entry, so settled
// entries are not touched again. With n = 3 and i = 1 the partner is 1 or 2. Inside the loop n - i
// is at least 1, so the modulo never divides by zero, and an empty list stays empty.
void Fruits_TestLayer::randomlySort(std::vector<int>& array) {
    const std::size_t n = array.size();
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t j = i + engine::random().next() % (n - i);
        std::swap(array[i], array[j]);
    }
}

bool Fruits_TestLayer::init(int mode) {
    if (!engine::Layer::init()) {
        return false;
    }
    quizMode = mode;
    questionIndex = 0;
    rightCount = wrongCount = starIndex = 0;
    secondPass = canAnswer = false;

    // The atlases come first because sprites below are created by frame name.
    atlases_.add("TestLions", this);
    atlases_.add("PantrioTestPics", this);

    // The list holds each word once, so the first six after the shuffle are distinct. They must be
    // drawn before addAnswers, which asks currentWord for the right picture.
    std::vector<int> words = upTo(quiz::kWordCount);
    randomlySort(words);
    wordAry.assign(words.begin(), words.begin() + quiz::kWordsPerVisit);

    static constexpr Fixed kFixed[] = {
        {"S116bg.jpg", false, {640, 384}, 1.25f, 1, -1, nullptr},
        {"s116cloth.png", true, {640, 384}, 1.25f, 3, -1, nullptr},
        {"pubmune.png", false, {64, 720}, 1.0f, 99, kBackCornerTag, &Fruits_TestLayer::backCorner_},
        {"u13wait1.png", true, {172, 110}, 1.0f, 99, -1, &Fruits_TestLayer::lion},
        {"s116board.png", true, {120, 335}, 1.0f, 99, kHintBoardTag, &Fruits_TestLayer::hintBoard_},
    };
    for (const Fixed& row : kFixed) {
        engine::Sprite* sprite =
            row.fromFrame ? engine::Sprite::createWithFrameName(row.name) : engine::Sprite::create(row.name);
        sprite->setPosition(row.position);
        sprite->setScaleX(row.scaleX);
        if (row.tag >= 0) {
            addChild(sprite, row.z, row.tag);
        } else {
            addChild(sprite, row.z);
        }
        if (row.kept != nullptr) {
            // Writes through the member pointer. This is how backCorner_, lion and hintBoard_ get
            // their sprites, and the code after the loop already relies on them.
            this->*row.kept = sprite;
        }
    }
    hintBoard_->setVisible(false);

    greyStars_ = engine::SpriteBatchNode::create("star1.png", kStarBatchCapacity);
    goldStars_ = engine::SpriteBatchNode::create("star2.png", kStarBatchCapacity);
    addChild(greyStars_, 999, kGreyStarsTag);
    addChild(goldStars_, 1000, kGoldStarsTag);
    for (int j = 0; j < quiz::kQuestions; ++j) {
        engine::Sprite* grey = engine::Sprite::createWithTexture(greyStars_->texture());
        grey->setPosition(starSlot(j));
        // A grey star and its gold twin share the place and the tag j + 1, so one slot number
        // finds both. The gold one stays hidden until a flying star lands on it.
        greyStars_->addChild(grey, 0, j + 1);
        engine::Sprite* gold = engine::Sprite::createWithTexture(goldStars_->texture());
        gold->setPosition(starSlot(j));
        gold->setVisible(false);
        goldStars_->addChild(gold, 0, j + 1);
    }

    addAnswers();
    lionWaitAnimation();
    scheduleOnce(
        "lionSayWordAnimation", [this](float) { lionSayWordAnimation(); }, kFirstWordDelay);
    // Touches arrive from now on, but canAnswer is still false, so until the lion has spoken only
    // the back corner reacts.
    setTouchEnabled(true);
    page_.begin(kPageName);
    return true;
}

void Fruits_TestLayer::onEnter() {
    engine::Layer::onEnter();
    setBackKeyEnabled(true);
    engine::audio().playBackgroundMusic(kMusic, true);
}

void Fruits_TestLayer::onExit() {
    engine::Layer::onExit();
}

// Gives 0 when the index is out of range. No word has that number, and wordSound answers it with
// null.
int Fruits_TestLayer::currentWord() const {
    if (questionIndex < 0 || questionIndex >= static_cast<int>(wordAry.size())) {
        return 0;
    }
    return wordAry[static_cast<std::size_t>(questionIndex)];
}

bool Fruits_TestLayer::isLastQuestion() const {
    return secondPass && questionIndex == quiz::kWordsPerVisit - 1;
}

// The first question of each pass gets style 5, the one with three pictures; the others draw from
// styles 1..4.
void Fruits_TestLayer::addAnswers() {
    randomStyle(questionIndex == 0 ? 5 : static_cast<int>(engine::random().next() % 4) + 1);
}

void Fruits_TestLayer::randomStyle(int style) {
    const quiz::AnswerStyle& look = quiz::kStyles[static_cast<std::size_t>(std::clamp(style, 1, 5) - 1)];
    const int word = currentWord();
    // The right word is left out of the pool so that its picture cannot appear twice. Words 31..38
    // are not in the pool anyway, so it then holds 30 candidates instead of 29; at most three are
    // taken.
    std::vector<int> candidates = upTo(quiz::kPictureWords, word);
    randomlySort(candidates);
    std::vector<int> answers{word};
    answers.insert(answers.end(), candidates.begin(), candidates.begin() + (look.answers - 1));
    // Shuffled a second time because the right word was put in first and would otherwise always
    // get tag 1.
    randomlySort(answers);

    engine::Sprite* frame = engine::Sprite::createWithFrameName(look.frame);
    frame->setPosition(look.place);
    frame->setScaleX(look.scaleX);
    addChild(frame, kAnswerSceneZ, kAnswerSceneTag);
    for (std::size_t k = 0; k < answers.size(); ++k) {
        engine::Sprite* picture = engine::Sprite::createWithFrameName(quiz::pictureFrame(answers[k]));
        picture->setPosition(look.points[k]);
        picture->setScale(look.pictureScale);
        const int tag = static_cast<int>(k) + 1;
        frame->addChild(picture, 1, tag);
        if (answers[k] == word) {
            // With word 7 and answers 12, 7, 30 the right picture is the second, so rightTag
            // becomes 2.
            rightTag = tag;
        }
    }
}

// Stopping the lion's actions also loses the callback of the animation that was running. A
// reaction that has to move the quiz on must therefore not be interrupted, which holds because
// canAnswer is false while it plays.
void Fruits_TestLayer::playLion(const char* base, const std::vector<int>& numbers, std::function<void()> then,
                                bool forever) {
    lion->stopAllActions();
    frame_kit::play(
        lion, {frame_kit::numberedNames(base, numbers), quiz::kLionFrameDelay, forever, std::move(then)});
}

void Fruits_TestLayer::lionWaitAnimation() {
    // 1..10, a held 10, then 10..1: 21 frames.
    playLion("u13wait", concat(concat(upTo(10), {10}), PersonalApi::frameNumbers(10, true)), {}, true);
}

// The answers open when the speaking frames end, whether or not the sound has finished. A word
// without a sound still gets the animation, so the quiz cannot stall here. Only the first pass
// fills the hint board.
void Fruits_TestLayer::lionSayWordAnimation() {
    if (const char* sound = quiz::wordSound(currentWord())) {
        engine::audio().playEffect(sound);
    }
    playLion("s65say", upTo(11), [this] {
        mySetTouchEnabled();
        lionWaitAnimation();
    });
    if (!secondPass) {
        addQuestion();
    }
}

// Reached only while canAnswer is true, so it may cut short the waiting loop or a first "no", but
// not a reaction that closes the question.
void Fruits_TestLayer::lionPointAnimation() {
    engine::audio().playEffect("s65pointlion.mp3");
    playLion("s65point", upTo(8), [this] { lionWaitAnimation(); });
}

void Fruits_TestLayer::lionHappyAnimation() {
    engine::audio().playEffect(evenOdds("s65welldone.mp3", "s65good.mp3"));
    playLion("s65happy", upTo(10), [this] {
        if (isLastQuestion()) {
            scheduleOnce(
                "replaceWinScene", [this](float) { replaceWinScene(); }, kEndPause);
        } else {
            next();
            lionWaitAnimation();
        }
    });
}

// wrongCount is read when the frames end, not when they start. After a first wrong touch another
// touch may replace this animation; the second wrong touch closes the question, so that run plays
// to its end and leads to the sad lion.
void Fruits_TestLayer::lionNoNoNoAnimation() {
    engine::audio().playEffect(evenOdds("s65nonono.mp3", "s65aoh.mp3"));
    playLion("s65no", upTo(4), [this] {
        if (wrongCount >= 2) {
            lionSadAnimation();
        } else {
            lionWaitAnimation();
        }
    });
}

void Fruits_TestLayer::lionSadAnimation() {
    playLion("s65sad", upTo(4), [this] {
        // A question missed twice ends here without a star: the last one goes to the win overlay,
        // any other to the next question.
        scheduleOnce(
            "afterSad",
            [this](float) {
                if (isLastQuestion()) {
                    replaceWinScene();
                } else {
                    lionWaitAnimation();
                    next();
                }
            },
            kEndPause);
    });
}

// Both sprites are added while the board is hidden and revealed together by the delay. Eleven
// speaking frames of 0.1 s open the answers after about 1.1 s, so a quick child can answer before
// the hint appears at 1.5 s.
void Fruits_TestLayer::addQuestion() {
    const int word = currentWord();
    engine::Sprite* picture = engine::Sprite::createWithFrameName(quiz::pictureFrame(word));
    picture->setPosition(120, 140);
    picture->setScale(0.9f);
    hintBoard_->addChild(picture);
    engine::Sprite* written = engine::Sprite::createWithFrameName(quiz::wordFrame(word));
    written->setPosition(132, 106);
    hintBoard_->addChild(written);
    hintBoard_->runAction(engine::Sequence::create(
        {engine::DelayTime::create(kHintDelay), engine::CallFunc::create([this] { ResetVisible(); })}));
}

void Fruits_TestLayer::ResetVisible() {
    hintBoard_->setVisible(true);
}

void Fruits_TestLayer::mySetTouchEnabled() {
    canAnswer = true;
}

// Works in two coordinate systems: the back corner and the lion are tested in the layer's points,
// the pictures in those of the answer frame that holds them. The back corner is tested before
// canAnswer, so the child can leave at any moment.
bool Fruits_TestLayer::onTouchBegan(engine::Touch* touch) {
    const engine::Point point = convertToNodeSpace(touch->location());
    if (backCorner_->boundingBox().containsPoint(point)) {
        engine::audio().stopAllEffects();
        engine::audio().stopBackgroundMusic();
        leave();
        return false;
    }
    if (!canAnswer) {
        return true;
    }
    if (lion->boundingBox().containsPoint(point)) {
        lionPointAnimation();
    }
    engine::Node* answers = childByTag(kAnswerSceneTag);
    if (answers == nullptr) {
        return true;
    }
    const engine::Point inScene = answers->convertToNodeSpace(touch->location());
    // Once the question is closed the check stops, on every question: a wrong picture under the same
    // finger after the right one would play the lion's "no" over his happy reaction, whose end is what
    // moves the quiz on.
    for (int tag = 1; tag <= 4 && canAnswer; ++tag) {
        engine::Node* picture = answers->childByTag(tag);
        // Style 5 has no picture with tag 4, so a missing child is skipped. Where boxes overlap,
        // one touch can count a wrong picture and then the right one.
        if (picture == nullptr || !picture->boundingBox().containsPoint(inScene)) {
            continue;
        }
        if (tag != rightTag) {
            engine::audio().playEffect("s65wrong.mp3");
            ++wrongCount;
            // The first wrong touch leaves the question open for another try; the second closes
            // it.
            if (wrongCount >= 2) {
                canAnswer = false;
            }
            lionNoNoNoAnimation();
        } else {
            engine::ParticleSystem* flash = engine::ParticleSystem::create("selectRightFlash.plist");
            flash->setPosition(picture->position());
            flash->setAutoRemoveOnFinish(true);
            answers->addChild(flash, 0);
            lionHappyAnimation();
            // Must run before next() raises starIndex, which picks the slot. The star is a child
            // of the layer, so it starts from the touch in layer points.
            addOneStar(point);
            engine::audio().playEffect("s65right.mp3");
            rightCount = std::min(rightCount + 1, quiz::kQuestions);
            // The delayed reveal may still be waiting; stopping it keeps an empty board from
            // appearing. Removing the children keeps the next word from being laid over this one.
            hintBoard_->stopAllActions();
            hintBoard_->setVisible(false);
            hintBoard_->removeAllChildren();
            canAnswer = false;
        }
    }
    return true;
}

void Fruits_TestLayer::touchAreas(std::vector<TouchArea>& out) const {
    out.push_back({"back", backCorner_->boundingBox(), TouchArea::Kind::Tap});
    if (!canAnswer) {
        return;
    }
    out.push_back({"lion", lion->boundingBox(), TouchArea::Kind::Tap});
    const engine::Node* answers = childByTag(kAnswerSceneTag);
    if (answers == nullptr) {
        return;
    }
    for (int tag = 1; tag <= 4; ++tag) {
        if (const engine::Node* picture = answers->childByTag(tag)) {
            out.push_back({"answer " + std::to_string(tag) + (tag == rightTag ? ", right" : ""),
                           inLayer(*this, *answers, picture->boundingBox()), TouchArea::Kind::Tap});
        }
    }
}

// starIndex counts from 0 and the slots from 1. On the fifth question starIndex is 4, so the
// target is the grey star with tag 5 and the flying star gets tag 104, which actionTheStarShake
// turns back into slot 5.
void Fruits_TestLayer::addOneStar(engine::Point point) {
    const int slot = starIndex + 1;
    engine::Node* grey = greyStars_->childByTag(slot);
    if (grey == nullptr) {
        return;
    }
    engine::Sprite* star = engine::Sprite::create("star2.png");
    star->setPosition(point);
    addChild(star, kFlyingStarZ, kFlyingStarTag + starIndex);
    // The grey star's position is in its batch's coordinates, so it passes through world space
    // into the layer's, where the flying star moves.
    const engine::Point target = convertToNodeSpace(greyStars_->convertToWorldSpace(grey->position()));
    star->runAction(engine::Sequence::create(
        {engine::Spawn::create({engine::RotateBy::create(kStarFlight, 720),
                                engine::JumpTo::create(kStarFlight, target, 200, 1)}),
         engine::CallFuncN::create([this](engine::Node* node) { actionTheStarShake(node); })}));
}

void Fruits_TestLayer::actionTheStarShake(engine::Node* star) {
    // The star's own tag says which slot it flew to: the quiz may be on a later question by now.
    const int slot = star->tag() - kFlyingStarTag + 1;
    // Comes after the tag has been read, since the star may be released once it has no parent.
    star->removeFromParent();
    if (engine::Node* gold = goldStars_->childByTag(slot)) {
        gold->setVisible(true);
    }
}

// A right answer has already emptied the hint board, so it needs clearing here only after a second
// wrong touch.
void Fruits_TestLayer::next() {
    if (wrongCount == 2) {
        hintBoard_->setVisible(false);
        hintBoard_->removeAllChildren();
    }
    // After the sixth word of the first pass the index becomes -1, and the increment below makes
    // it 0. starIndex is not reset, because it counts through both passes: here it goes from 5 to
    // 6.
    if (questionIndex == quiz::kWordsPerVisit - 1 && !secondPass) {
        secondPass = true;
        questionIndex = -1;
    }
    wrongCount = 0;
    ++questionIndex;
    ++starIndex;
    // The old scene must go before addAnswers adds one under the same tag, or the lookup by tag
    // could find the old pictures.
    removeChildByTag(kAnswerSceneTag);
    addAnswers();
    scheduleOnce(
        "lionSayWordAnimation", [this](float) { lionSayWordAnimation(); }, kNextWordDelay);
}

void Fruits_TestLayer::replaceWinScene() {
    engine::audio().stopAllEffects();
    engine::audio().stopBackgroundMusic();
    createTheWinLayer();
}

// The overlay lies over the quiz in the same scene, and won_ keeps a second call from adding
// another.
void Fruits_TestLayer::createTheWinLayer() {
    if (won_) {
        return;
    }
    won_ = true;
    MyWinLayer* win =
        MyWinLayer::createTheWinLayer(this, [this](int type) { buttonClickedTheWinLayer(type); });
    win->createTheLayer(rightCount);
    addChild(win, kWinLayerZ);
}

// Tag 1 starts a new quiz, always in mode 1, so going back from that one leads to the main menu
// even if this quiz came from the chooser.
void Fruits_TestLayer::buttonClickedTheWinLayer(int type) {
    if (type != 1 || leaving_) {
        return;
    }
    leaving_ = true;
    engine::director().replaceScene(Fruits_TestLayer::scene(1));
}

void Fruits_TestLayer::onBackKey() {
    // The back sound plays on into the next scene, whose own music takes over from the quiz's.
    engine::audio().playEffect(kBackSound);
    leave();
}

void Fruits_TestLayer::leave() {
    if (leaving_) {
        return;
    }
    leaving_ = true;
    engine::director().replaceScene(quizMode == 1 ? TQMainLayer::scene(false) : NewChooseLayer::scene());
}

void Fruits_TestLayer::selfCheck(std::vector<std::string>& faults) const {
    if (rightCount < 0 || rightCount > quiz::kQuestions) {
        faults.push_back("the quiz counts " + std::to_string(rightCount) + " right answers, outside 0..12");
    }
    if (wrongCount < 0 || wrongCount > 2) {
        faults.push_back("the question has " + std::to_string(wrongCount) + " wrong touches, outside 0..2");
    }
    if (starIndex < 0 || starIndex >= quiz::kQuestions) {
        faults.push_back("the quiz is on question " + std::to_string(starIndex + 1) + " of 12");
    }
    // A question closes on its first right answer, so the count can at most equal the number of
    // questions asked, which is starIndex + 1.
    if (rightCount > starIndex + 1) {
        faults.push_back("more right answers than questions asked");
    }
}

}  // namespace pantrio
