#pragma once
// The house advertisement's popup: its picture framed or unframed, a link
// control that opens the advertised app's page, and a close control per layout.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/ads/CustomAdInfo.h"

#include <string>

namespace wn {
class Image;
class Button;
} // namespace wn

class CustomAdPopup : public wn::Component {
  public:
    wn::Image* framedCustPopupImg = nullptr;
    wn::Image* unframedCustPopupImg = nullptr;
    wn::Ref<wn::SceneObject> custAdPopup;
    wn::Button* custPopupLinkBtn = nullptr;
    wn::Button* closeBtnFramed = nullptr;
    wn::Button* cloaseBtnUnframed = nullptr;
    std::string myAdAppLink;

    void start() override;

    void SetAdPopup(const CustomAdInfo& info, const CustomAdPicture& picture);
    // Shows the prepared advertisement, if any (for scene controls; the policy
    // goes through the downloader).
    void ShowCustomAd();
    void RequestBtnPressed();
    void LinkBtnPressed();
    void CloseBtnPressed();

    void showPopupObject(bool on);
    bool isShowing() const;

  private:
    bool bound_ = false;
};
