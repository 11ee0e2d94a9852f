#pragma once
// A plain store-page control (no reward, no rating mark).
#include "engine/scene/Component.h"

class AppstoreHandler : public wn::Component {
  public:
    void OpenAppInStore();
    // The store page was closed; only noted in the log.
    void appstoreClosed();
};
