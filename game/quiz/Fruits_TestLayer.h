#pragma once

#include <vector>

#include "engine/core/Geometry.h"
#include "engine/scene/Layer.h"
#include "game/app/toolkit/PageView.h"
#include "game/app/toolkit/SceneAtlases.h"
#include "game/app/toolkit/SceneKit.h"
#include "game/app/toolkit/SelfCheck.h"
#include "game/app/toolkit/TouchAreas.h"

namespace engine {
class Node;
class Sprite;
class SpriteBatchNode;
class Touch;
}  // namespace engine

namespace pantrio {

// The listening word quiz: the lion says a word and the child touches its picture among three or
// four. Six words a visit, asked twice (with a hint board in the first pass); a right answer flies a
// gold star into the row of twelve. Mode 1 comes from the main menu and leads back there; any other
// mode (2, from the department chooser) leads back to the chooser.
class Fruits_TestLayer : public engine::Layer, public SelfCheck, public TouchAreas {
public:
    static engine::Scene* scene(int mode) { return SceneKit::scene<Fruits_TestLayer>(mode); }
    static Fruits_TestLayer* create(int mode) { return SceneKit::create<Fruits_TestLayer>(mode); }

    using engine::Layer::init;
    bool init(int mode);
    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(engine::Touch* touch) override;
    void onBackKey() override;

    void selfCheck(std::vector<std::string>& faults) const override;
    // The back corner at all times; while the pictures take an answer, the lion and each picture
    // ("answer 2, right" for the right one), as the touch's tests read them.
    void touchAreas(std::vector<TouchArea>& out) const override;

    // Tags of the layer's children.
    static constexpr int kBackCornerTag = 0;
    static constexpr int kHintBoardTag = 1;
    static constexpr int kAnswerSceneTag = 2;
    static constexpr int kFlyingStarTag = 100;  // + the question's number
    static constexpr int kGreyStarsTag = 777;
    static constexpr int kGoldStarsTag = 778;

private:
    friend class SceneKit;
    Fruits_TestLayer() = default;

    // Exchanges entry i with entry i + (random % (n - i)), for each i in order.
    static void randomlySort(std::vector<int>& array);

    void randomStyle(int style);
    void addAnswers();
    void addQuestion();
    void ResetVisible();
    void mySetTouchEnabled();
    void next();
    void addOneStar(engine::Point point);
    void actionTheStarShake(engine::Node* star);
    void replaceWinScene();
    void createTheWinLayer();
    void buttonClickedTheWinLayer(int type);

    void lionWaitAnimation();
    void lionSayWordAnimation();
    void lionPointAnimation();
    void lionHappyAnimation();
    void lionNoNoNoAnimation();
    void lionSadAnimation();

    [[nodiscard]] int currentWord() const;
    [[nodiscard]] bool isLastQuestion() const;
    // A lion animation: stops what the lion does, plays the frames, then `then` (if any).
    void playLion(const char* base, const std::vector<int>& numbers, std::function<void()> then,
                  bool forever = false);
    // Back to where the quiz came from: the main menu (mode 1) or the chooser, without transition.
    void leave();

    int quizMode = 1;
    std::vector<int> wordAry;
    int questionIndex = 0;
    bool secondPass = false;
    int rightTag = 0;
    int rightCount = 0;
    int wrongCount = 0;
    bool canAnswer = false;
    int starIndex = 0;
    engine::Sprite* lion = nullptr;

    engine::Sprite* backCorner_ = nullptr;
    engine::Sprite* hintBoard_ = nullptr;
    engine::SpriteBatchNode* greyStars_ = nullptr;
    engine::SpriteBatchNode* goldStars_ = nullptr;
    bool leaving_ = false;
    bool won_ = false;

    SceneAtlases atlases_{this};
    PageView page_;
};

}  // namespace pantrio
