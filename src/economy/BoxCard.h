// One mystery box: a coin pack or, for one box of an opening, the best-prize item. Opening it
// costs a key.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace burrow {

class Button;
class Image;
class MysterioBoxesHandler;
class MeshImage;
class Text;
struct Item;

class BoxCard : public Component {
public:
    Text* coinsCount_Text = nullptr;  // "+" + coinsCount
    Image* itemImage = nullptr;
    Text* itemName_Text = nullptr;  // the prize item's name
    MeshImage* itemPicture = nullptr;  // the icon of the prize item
    GameObject* coinsPanel = nullptr;
    GameObject* ItemPanel = nullptr;
    GameObject* firstSide = nullptr;   // the closed box
    GameObject* SecondSide = nullptr;  // the open box with its prize
    Button* button = nullptr;

    int coinsCount = 0;
    Item* item = nullptr;  // the prize item or none
    bool opened = false;

    void Initialize(MysterioBoxesHandler* handler, int coinscount, Item* prize);
    // The box's button: shows the prize, pays it and spends a key.
    void Open();
    // Lets an unopened box be opened again (after a refill).
    void ReOpen();
    void Close();

    void Start() override;
    void Reflect(Reflector& r) override;

private:
    void Wire();
    Ref<MysterioBoxesHandler> handler_;
    bool wired_ = false;
};

}  // namespace burrow
