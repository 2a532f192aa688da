/*
 * Forwards each operation to the plug-in's Java object by method name, through one helper that
 * skips the call when no object is held.
 */
#include "services/ads/NativeAdFullScreen.h"

namespace Pelko {
namespace {

// Without an object the request is dropped, not kept for later. The method name is matched at run
// time, so a misspelling still compiles.
void Call(const sdk::bridge::JavaRef& object, const char* method, sdk::bridge::JavaArgs args = {}) {
    if (object) object->Call(method, args);
}

} // namespace

void NativeAdFullScreen::loadNativeAds() { Call(NativeAdFullScreenObject, "loadNativeAds"); }
void NativeAdFullScreen::showNativeAds() { Call(NativeAdFullScreenObject, "showNativeAds"); }
void NativeAdFullScreen::LoadNativeAdsEndCard() { Call(NativeAdFullScreenObject, "loadNativeAdsEndCard"); }
void NativeAdFullScreen::CloseNative() { Call(NativeAdFullScreenObject, "closeNative"); }
void NativeAdFullScreen::setIsUsingEndCardNativeAds(bool value) {
    Call(NativeAdFullScreenObject, "setIsUsingEndCardNativeAds", {value});
}
void NativeAdFullScreen::setShowingFakeNextView(bool value) {
    Call(NativeAdFullScreenObject, "setShowingFakeNextView", {value});
}
void NativeAdFullScreen::setNativeAdsLayout(const std::string& layout) {
    Call(NativeAdFullScreenObject, "setNativeAdsLayout", {layout});
}
// Zero and negative values become 160, Android's baseline density, where one dp is one pixel.
void NativeAdFullScreen::SetDPI(float dpi) { Call(NativeAdFullScreenObject, "SetDPI", {dpi > 0 ? dpi : 160.0f}); }

} // namespace Pelko
