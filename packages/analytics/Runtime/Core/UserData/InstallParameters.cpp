/*
 * Turns install attributions and carried-over conversion data into user-data entries and decides
 * when held events may go out. A new record passes through InitializeUserData and a stored one
 * through OnAfterLoad; both remove repeated conversion keys. UpdateWithAttribution then fills the
 * attribution members that Populate reads. The completion source is opened by the first
 * attribution, by loading a record that already had one, or by Timeout.
 */
#include "packages/analytics/Runtime/Core/UserData/InstallParameters.h"

#include <algorithm>

#include "engine/prefs/PreferenceStore.h"
#include "packages/analytics/Runtime/Core/AnalyticsLog.h"

namespace Kitwork::Analytics {

// Overwrites everything except m_suffix, so the record keeps its own key ending.
void InstallParameters::FromAdjust::CopyFrom(const IAttributionData& attribution) {
    adid = attribution.Adid();
    network = attribution.Network();
    adgroup = attribution.Adgroup();
    campaign = attribution.Campaign();
    creative = attribution.Creative();
    clickLabel = attribution.ClickLabel();
    trackerName = attribution.TrackerName();
    trackerToken = attribution.TrackerToken();
    costType = attribution.CostType();
    costCurrency = attribution.CostCurrency();
    const std::optional<double> cost = attribution.CostAmount();
    // Keeps a real cost of 0 apart from no cost, as costAmount is 0 in both cases.
    m_haveCost = cost.has_value();
    costAmount = cost.value_or(0.0);
}

void InstallParameters::FromAdjust::Populate(ValueDictionary& map) const {
    // Keys are built into one reused buffer: "adjust_" + name + "_" + suffix.
    std::string key;
    // The name "adid" with suffix "init" gives "adjust_adid_init". Each call overwrites the
    // buffer, so the returned reference holds only the latest key.
    auto keyFor = [&](const char* name) -> const std::string& {
        key.assign("adjust_");
        key += name;
        key += '_';
        key += m_suffix;
        return key;
    };
    const auto add = [&](const char* name, const std::string& text) {
        // The check also builds the key that AddText uses, so it has to run first.
        if (!map.ContainsKey(keyFor(name))) map.AddText(key, text);
    };
    add("adid", adid);
    add("network", network);
    add("adgroup", adgroup);
    add("campaign", campaign);
    add("creative", creative);
    add("clickLabel", clickLabel);
    add("trackerName", trackerName);
    add("trackerToken", trackerToken);
    // Without an amount, cost type and currency are left out too, even if they have text.
    if (m_haveCost) {
        add("costType", costType);
        if (!map.ContainsKey(keyFor("costAmount"))) map.Add(key, costAmount);
        add("costCurrency", costCurrency);
    }
}

const std::map<std::string, std::string, std::less<>>& InstallParameters::NetworkNameSimplifier::m_map() {
    static const auto* table = new std::map<std::string, std::string, std::less<>>{
        {"Google Ads ACI", GOOGLE_AD_WORDS},
        {"Google Ads ACE", GOOGLE_AD_WORDS},
        {"Google Ads Pre-registration", GOOGLE_AD_WORDS},
        {"Google Ads Shopping", GOOGLE_AD_WORDS},
        {"Google Ads Search", GOOGLE_AD_WORDS},
        {"Google Ads Display", GOOGLE_AD_WORDS},
        {"Google Ads Video", GOOGLE_AD_WORDS},
        {"Facebook Installs", FACEBOOK_ADS},
        {"Off-Facebook Installs", FACEBOOK_ADS},
        {"Instagram Installs", FACEBOOK_ADS},
        {"Facebook Messenger Installs", FACEBOOK_ADS},
        {"Snapchat Audience Network", SNAPCHAT},
        {"Snapchat Installs", SNAPCHAT},
        {"Twitter Installs", TWITTER},
        {"Twitter Audience Platform", TWITTER},
    };
    return *table;
}

// The match is exact, including case: "Google Ads Search" gives "googleadwords_int", while "google
// ads search" comes back unchanged.
std::string InstallParameters::NetworkNameSimplifier::Simplify(const std::string& network) {
    const auto found = m_map().find(network);
    return found != m_map().end() ? found->second : network;
}

// Compacts both lists in place. Keys [a, b, a, c] with values [1, 2, 3, 4]: the second a is
// skipped and c moves to slot 2, leaving [a, b, c] and [1, 2, 4].
bool AppsFlyerConversionData::DropRepeatedKeys() {
    if (m_keys.size() != m_values.size()) return false;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < m_keys.size(); ++i) {
        // Searches only the slots already kept, because later slots may have been moved from.
        if (std::find(m_keys.begin(), m_keys.begin() + static_cast<std::ptrdiff_t>(kept), m_keys[i]) !=
            m_keys.begin() + static_cast<std::ptrdiff_t>(kept))
            continue;
        // Avoids moving a string onto itself, which could lose its text.
        if (kept != i) {
            m_keys[kept] = std::move(m_keys[i]);
            m_values[kept] = std::move(m_values[i]);
        }
        ++kept;
    }
    const bool dropped = kept != m_keys.size();
    m_keys.resize(kept);
    m_values.resize(kept);
    return dropped;
}

void InstallParameters::InitializeUserData() {
    m_adjustInit = FromAdjust("init");
    m_adjustAct = FromAdjust("act");
    m_appsFlyerConversionData = AppsFlyerConversionData{};
    const std::string text = Engine::PreferenceStore::Main().GetString(AppsFlyerConversionData::PLAYER_PREFS_KEY);
    // Set before the read, because "exists" is itself a stored member and the text may overwrite
    // it.
    m_appsFlyerConversionData.exists = !IsNullOrWhiteSpace(text);
    if (m_appsFlyerConversionData.exists) Engine::FromJsonText(text, m_appsFlyerConversionData);
    if (m_appsFlyerConversionData.DropRepeatedKeys())
        AnalyticsLog::Warning("the stored conversion data repeats keys; only the first entry of each key is kept");
}

void InstallParameters::OnAfterLoad() {
    // The completion is not a stored member, so after a load it has to be completed again from the
    // flag.
    if (m_haveBeenReceived) m_canBeSentCompletion.TrySetCompleted();
    // A record stored by a build that kept repeated keys is mended here and stored mended.
    if (m_appsFlyerConversionData.DropRepeatedKeys()) {
        AnalyticsLog::Warning("the stored install parameters repeat conversion keys; only the first entry of each key is kept");
        Save();
    }
}

void InstallParameters::AddEntry(ValueDictionary& map, std::string_view key, std::optional<std::string_view> text) const {
    // The entries come from outside (the store, the attribution service): one that clashes with a key
    // already in the map is left out, so that the event still goes out with the tracker's value.
    if (map.ContainsKey(key)) {
        // Populate is const and may run for many events, so this mutable flag limits the warning
        // to one per object.
        if (!m_reportedClash) {
            m_reportedClash = true;
            AnalyticsLog::Warning("install parameter '" + std::string(key) + "' clashes with a user-data key and is left out");
        }
        return;
    }
    // An absent value still adds its key, with an empty AnalyticsValue.
    if (text)
        map.AddText(key, *text);
    else
        map.Add(key, AnalyticsValue{});
}

void InstallParameters::Populate(ValueDictionary& map) const {
    // Tests the flag and not canBeSent: after a timeout, events go out without any install
    // entries.
    if (!m_haveBeenReceived) return;
    // Attribution entries go in first, so they win over a conversion entry with the same key.
    m_adjustInit.Populate(map);
    m_adjustAct.Populate(map);
    const AppsFlyerConversionData& conversion = m_appsFlyerConversionData;
    if (conversion.exists) {
        // Lists of unequal length cannot be paired by index, so none of their entries is added.
        if (conversion.m_keys.size() == conversion.m_values.size() && !conversion.m_keys.empty()) {
            for (std::size_t i = 0; i < conversion.m_keys.size(); ++i) {
                const std::string& value = conversion.m_values[i];
                AddEntry(map, conversion.m_keys[i], value == STRING_NULL_VALUE ? std::nullopt : std::optional<std::string_view>(value));
            }
        }
        // Found conversion data rules out the simulated entries, even when its lists added
        // nothing.
        return;
    }
    // Simulated conversion data from the first attribution. An empty network counts as absent.
    const std::string& network = m_adjustInit.network;
    if (network.empty())
        AddEntry(map, "media_source", std::nullopt);
    else
        AddEntry(map, "media_source", NetworkNameSimplifier::Simplify(network));
    AddEntry(map, "campaign", m_adjustInit.campaign);
    // The ad group feeds both this key and "adset".
    AddEntry(map, "af_siteid", m_adjustInit.adgroup);
    AddEntry(map, "adset", m_adjustInit.adgroup);
    AddEntry(map, "af_ad", m_adjustInit.creative);
}

void InstallParameters::UpdateWithAttribution(const IAttributionData& attribution) {
    // Attribution A followed by B leaves A in m_adjustInit and B in m_adjustAct; after only one,
    // both hold it.
    if (!m_haveBeenReceived) {
        m_adjustInit.CopyFrom(attribution);
        m_haveBeenReceived = true;
        m_canBeSentCompletion.TrySetCompleted();
    }
    m_adjustAct.CopyFrom(attribution);
    Save();
}

// Leaves m_haveBeenReceived false, so a late attribution is still recorded as the first.
void InstallParameters::Timeout() { m_canBeSentCompletion.TrySetCompleted(); }

}  // namespace Kitwork::Analytics
