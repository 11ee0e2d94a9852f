#pragma once
// What the placement policy needs of the house advertisements: is one ready,
// show it, prepare the next. CustomeAdDownloader is the real one.
class HouseAdSource {
  public:
    virtual ~HouseAdSource() = default;
    virtual bool IsCustomAdReady() = 0;
    virtual void ShowCustomAd() = 0;
    // Starts preparing the next advertisement (a routine on the source's own object).
    virtual void PrepareNextCustomAd() = 0;
};
