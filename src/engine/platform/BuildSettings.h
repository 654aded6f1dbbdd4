#pragma once

// Links fixed when the game is built. Override them with compiler definitions, for example
// -DFP_STORE_URL="\"https://...\"". Only https:// links are ever opened.
#ifndef FP_STORE_URL
#define FP_STORE_URL "https://example.com/facepuzzle/store"
#endif
#ifndef FP_PRIVACY_URL
#define FP_PRIVACY_URL "https://example.com/facepuzzle/privacy"
#endif

namespace engine::build {

// The app's page in the store, opened after a rating of four or five stars.
inline constexpr const char* kStoreUrl = FP_STORE_URL;
// The publishing SDK's privacy page.
inline constexpr const char* kPrivacyUrl = FP_PRIVACY_URL;

}  // namespace engine::build
