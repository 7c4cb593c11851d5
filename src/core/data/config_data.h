#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/data/base_data.h"

namespace qm {

// The install's settings and account state, kept in the settings file.
class ConfigData final : public BaseData {
public:
    // Sets the volumes back to their defaults; nothing else changes.
    void ResetData() override {
        music = 0.6f;
        sound = 0.6f;
    }

    float music = 0.6f;  // volumes, 0 to 1
    float sound = 0.6f;
    std::optional<std::string> siteURL;  // the backend's address, set at every start
    int urlChoice = 0;
    std::string userToken;  // the account's bearer token; empty when logged out. Never log it.
    std::string username;
    int point = 0;
    int userID = 0;
    int cloudSaveVer = 0;
    std::optional<std::string> cloudSave;  // save text of the cloud copy
    std::int64_t checkUpdate = 0;          // last hero draw, seconds since 1970
    bool firstHeroBar = true;
    bool firstAdventure = true;
    bool firstHero = true;
    bool firstHeroFiveStar = true;
    float lifetime = 0;  // seconds of play on this install
    int heroExtract = 0;
    int heroExtractByAD = 0;
    int fightWin = 0;

    template <class V>
    void Fields(V& v) {
        v("music", music);
        v("sound", sound);
        v("siteURL", siteURL);
        v("urlChoice", urlChoice);
        v("userToken", userToken);
        v("username", username);
        v("point", point);
        v("userID", userID);
        v("cloudSaveVer", cloudSaveVer);
        v("cloudSave", cloudSave);
        v("checkUpdate", checkUpdate);
        v("firstHeroBar", firstHeroBar);
        v("firstAdventure", firstAdventure);
        v("firstHero", firstHero);
        v("firstHeroFiveStar", firstHeroFiveStar);
        v("lifetime", lifetime);
        v("heroExtract", heroExtract);
        v("heroExtractByAD", heroExtractByAD);
        v("fightWin", fightWin);
    }
};

}  // namespace qm
