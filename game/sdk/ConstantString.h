#pragma once
// Save keys of the remove-ads offers and some ad placements.

struct ConstantString {
    static constexpr const char* key_save_ads = "key_save_ads";
    static constexpr const char* key_save_ads_pack = "key_save_ads_pack";
    static constexpr const char* key_save_ads_vip = "key_save_ads_vip";
    static constexpr const char* rw_ads_revive = "rw_ads_revive_"; // the revive reason follows
    static constexpr const char* rw_ads_refill_heart = "rw_ads_refill_heart";
    static constexpr const char* rw_ads_win_level = "rw_ads_win_level";
    static constexpr const char* rw_ads_weapon_bonus = "rw_ads_weapon_bonus";
    static constexpr const char* buy_item_merge = "buy_item_merge";
    static constexpr const char* lose_placement = "lose_placement";
    static constexpr const char* win_placement = "win_placement";
};

// Product ids of the three remove-ads offers.
struct ProduckID {
    static constexpr const char* NOADS = "no_ads";
    static constexpr const char* NOADSPACK = "no_ads_pack";
    static constexpr const char* NOADSVIP = "no_ads_bundle";
};
