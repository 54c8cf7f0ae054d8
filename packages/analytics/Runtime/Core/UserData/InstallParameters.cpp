#include "packages/analytics/Runtime/Core/UserData/InstallParameters.h"

#include "engine/prefs/PreferenceStore.h"

namespace Kitwork::Analytics {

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
    m_haveCost = cost.has_value();
    costAmount = cost.value_or(0.0);
}

void InstallParameters::FromAdjust::Populate(ValueDictionary& map) const {
    // Keys are built into one reused buffer: "adjust_" + name + "_" + suffix.
    std::string key;
    auto keyFor = [&](const char* name) -> const std::string& {
        key.assign("adjust_");
        key += name;
        key += '_';
        key += m_suffix;
        return key;
    };
    map.AddText(keyFor("adid"), adid);
    map.AddText(keyFor("network"), network);
    map.AddText(keyFor("adgroup"), adgroup);
    map.AddText(keyFor("campaign"), campaign);
    map.AddText(keyFor("creative"), creative);
    map.AddText(keyFor("clickLabel"), clickLabel);
    map.AddText(keyFor("trackerName"), trackerName);
    map.AddText(keyFor("trackerToken"), trackerToken);
    if (m_haveCost) {
        map.AddText(keyFor("costType"), costType);
        map.Add(keyFor("costAmount"), costAmount);
        map.AddText(keyFor("costCurrency"), costCurrency);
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

std::string InstallParameters::NetworkNameSimplifier::Simplify(const std::string& network) {
    const auto found = m_map().find(network);
    return found != m_map().end() ? found->second : network;
}

void InstallParameters::InitializeUserData() {
    m_adjustInit = FromAdjust("init");
    m_adjustAct = FromAdjust("act");
    m_appsFlyerConversionData = AppsFlyerConversionData{};
    const std::string text = Engine::PreferenceStore::Main().GetString(AppsFlyerConversionData::PLAYER_PREFS_KEY);
    m_appsFlyerConversionData.exists = !IsNullOrWhiteSpace(text);
    if (m_appsFlyerConversionData.exists) Engine::FromJsonText(text, m_appsFlyerConversionData);
}

void InstallParameters::OnAfterLoad() {
    if (m_haveBeenReceived) m_canBeSentCompletion.TrySetCompleted();
}

void InstallParameters::Populate(ValueDictionary& map) const {
    if (!m_haveBeenReceived) return;
    m_adjustInit.Populate(map);
    m_adjustAct.Populate(map);
    const AppsFlyerConversionData& conversion = m_appsFlyerConversionData;
    if (conversion.exists) {
        if (conversion.m_keys.size() == conversion.m_values.size() && !conversion.m_keys.empty()) {
            for (std::size_t i = 0; i < conversion.m_keys.size(); ++i) {
                const std::string& value = conversion.m_values[i];
                if (value == STRING_NULL_VALUE)
                    map.Add(conversion.m_keys[i], AnalyticsValue{});
                else
                    map.AddText(conversion.m_keys[i], value);
            }
        }
        return;
    }
    // Simulated conversion data from the first attribution. An empty network counts as absent.
    const std::string& network = m_adjustInit.network;
    if (network.empty())
        map.Add("media_source", AnalyticsValue{});
    else
        map.Add("media_source", NetworkNameSimplifier::Simplify(network));
    map.AddText("campaign", m_adjustInit.campaign);
    map.AddText("af_siteid", m_adjustInit.adgroup);
    map.AddText("adset", m_adjustInit.adgroup);
    map.AddText("af_ad", m_adjustInit.creative);
}

void InstallParameters::UpdateWithAttribution(const IAttributionData& attribution) {
    if (!m_haveBeenReceived) {
        m_adjustInit.CopyFrom(attribution);
        m_haveBeenReceived = true;
        m_canBeSentCompletion.TrySetCompleted();
    }
    m_adjustAct.CopyFrom(attribution);
    Save();
}

void InstallParameters::Timeout() { m_canBeSentCompletion.TrySetCompleted(); }

}  // namespace Kitwork::Analytics
