// The progress towards the next item of one catalogue layer, on the completed screen's main page:
// progress is the next level number over the item's unlock level. At 100 % the player takes the
// item by a rewarded advertisement or gives it up; either way it is recorded as completed and the
// bar moves on to the next item of the layer at the next opening.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Easing.h"
#include "engine/math/Types.h"
#include "engine/tween/Tween.h"

namespace burrow {

class Button;
class Image;
class Slider;
class MeshImage;
class Text;
struct Item;

class ElementProgression : public Component {
public:
    static constexpr const char* LosedElement_Key = "LosedElement";
    static constexpr float FillDuration = 2.0f;  // seconds from the last progress to the new one

    int layerElements = 1;  // the catalogue layer progressed
    Slider* FillProgression = nullptr;
    Text* progression_text = nullptr;  // "50%"
    Image* currentOverlayProgressionElement = nullptr;
    Image* currentProgressionElement = nullptr;  // also filled to the progress
    Image* completedProgressionElement = nullptr;
    Text* targetName_Text = nullptr;  // the target item's name
    MeshImage* itemPicture = nullptr;  // the icon of the target item
    Button* GetIt = nullptr;
    Button* LoseIt = nullptr;
    GameObject* ProgressionContainer = nullptr;
    GameObject* MainContainer = nullptr;
    GameObject* GetSkinContainer = nullptr;
    Ease e_EaseType = Ease::OutQuad;

    Color orgSkinColor{0.0f, 0.0f, 0.0f, 0.0f};
    float lastProgression = 0.0f;
    float currentProgression = 0.0f;
    std::string _savedLosedIds;
    std::vector<int> _losedIds;
    bool OnCachedIds = false;
    Item* targetItem = nullptr;

    void Initialization();
    const std::vector<int>& getLosedElements();
    bool checkLosedElements(const Item& item);
    void setLosedElements(int Id);
    void Refreash();
    void progressionUpdate(float progression);
    void ShowFinishProgressionElement();
    void OnGetItClicked();
    void OnLoseItClicked();
    // The advertisement's answer to the take-it request still out.
    void OnRewardedResult(const std::string& status);
    // "50%" for 0.5.
    static std::string PercentLabel(float progression);

    void Start() override;
    void OnDestroy() override;
    void Reflect(Reflector& r) override;

private:
    void ShowProgress(float value);
    void SetButtons(bool interactable);
    bool wired_ = false;
    bool waiting_ = false;
    int request_ = 0;
    Tween tween_;
};

}  // namespace burrow
