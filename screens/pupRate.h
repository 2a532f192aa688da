#pragma once
// The rate popup, shown once per installation after a race (the race flow decides when).
// Rate asks the platform's review service for its review sheet, falling back to the
// store's page for the game when the service cannot show it; the gold bonus is paid
// either way and the popup closes. Ignore closes. Each show acts on one tap only.
//
// The review answers arrive on the service's thread and are handed to the main thread.
// Main thread only.
#include "foundation/ui/popupBase.h"

#include <functional>
#include <string>

class pupRate : public popupBase {
public:
    // -- scene data -------------------------------------------------------------------
    std::string appID_ios, bundle_android;        // taken from LocalConfig when created
    std::string storeUrl = "https://play.google.com";  // the store's web address

    void OnClickRate();
    void OnClickIgnore();
    // Runs the review flow; onDone(true) when the sheet was shown, on the main thread.
    void RequestReview(std::function<void(bool)> onDone);
    // The store's page for `bundleId` (the id percent-encoded).
    static std::string StorePageUrl(const std::string& store, const std::string& bundleId);

    void Awake() override;
    void OnEnable() override;

private:
    bool acted_ = false;  // Rate or Ignore was tapped during this show
};
