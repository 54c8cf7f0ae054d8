#pragma once
// Where the player came from: the first and the latest install attribution and carried-over
// conversion data. Until they can be sent, the module holds every event in its persisted queue.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Task.h"
#include "packages/analytics/Runtime/Core/Adapters/IAttributionData.h"
#include "packages/analytics/Runtime/Core/TaskCompletionSource.h"
#include "packages/analytics/Runtime/Core/UserData/AUserData.h"

namespace Kitwork::Analytics {

/// Conversion data found in the preference store under PLAYER_PREFS_KEY when the install parameters
/// are first created. Reading accepts the older member names of the two lists.
struct AppsFlyerConversionData {
    /// The preference key the module reads (it never writes it).
    static constexpr const char* PLAYER_PREFS_KEY = "Analytics_Conversion_Data";

    /// Keys, in order.
    std::vector<std::string> m_keys;
    /// Values, same order; STRING_NULL_VALUE stands for an absent value.
    std::vector<std::string> m_values;
    /// True when conversion data was found.
    bool exists = false;

    /// Keeps only the first entry of each key (lists of unequal length are left alone: they add
    /// nothing); true when an entry was dropped.
    bool DropRepeatedKeys();

    /// Stored members in order.
    template <class V>
    void VisitMembers(V& v) {
        v("m_keys", m_keys, {"cachedConversionDataKeys", "m_cachedConversionDataKeys"});
        v("m_values", m_values, {"cachedConversionDataValues", "m_cachedConversionDataValues"});
        v("exists", exists);
    }
};

/// Stored under PLAYER_PREFS_KEY; see the class members for the stored order.
class InstallParameters final : public UserDataRecord<InstallParameters> {
public:
    /// The preference key of the record.
    static constexpr const char* PLAYER_PREFS_KEY = "Analytics_InstallParameters";

    /// One attribution as stored, with the suffix of its user-data keys ("init" or "act").
    struct FromAdjust {
        /// The attribution's strings, as delivered.
        std::string adid, network, adgroup, campaign, creative, clickLabel, trackerName, trackerToken, costType;
        /// The cost amount, 0 when the attribution carried none.
        double costAmount = 0;
        /// The cost currency.
        std::string costCurrency;
        /// "init" or "act".
        std::string m_suffix;
        /// The attribution carried a cost amount.
        bool m_haveCost = false;

        /// A record with no attribution yet.
        FromAdjust() = default;
        /// A record with no attribution yet and the given suffix.
        explicit FromAdjust(std::string suffix) : m_suffix(std::move(suffix)) {}
        /// Copies an attribution (cost amount 0 and m_haveCost false when it carries none).
        void CopyFrom(const IAttributionData& attribution);
        /// Adds "adjust_<name>_<suffix>" entries; the cost entries only when m_haveCost. A key already in
        /// the map keeps its value.
        void Populate(ValueDictionary& map) const;

        /// Stored members in order.
        template <class V>
        void VisitMembers(V& v) {
            v("adid", adid);
            v("network", network);
            v("adgroup", adgroup);
            v("campaign", campaign);
            v("creative", creative);
            v("clickLabel", clickLabel);
            v("trackerName", trackerName);
            v("trackerToken", trackerToken);
            v("costType", costType);
            v("costAmount", costAmount);
            v("costCurrency", costCurrency);
            v("m_suffix", m_suffix);
            v("m_haveCost", m_haveCost);
        }
    };

    /// Maps the attribution service's network names to media-source names.
    struct NetworkNameSimplifier {
        /// Media source of the Google Ads networks.
        static constexpr const char* GOOGLE_AD_WORDS = "googleadwords_int";
        /// Media source of the Facebook networks.
        static constexpr const char* FACEBOOK_ADS = "Facebook Ads";
        /// Media source of the Snapchat networks.
        static constexpr const char* SNAPCHAT = "snapchat_int";
        /// Media source of the Twitter networks.
        static constexpr const char* TWITTER = "Twitter";
        /// The media source of `network`, or the network itself when it is not in the table.
        static std::string Simplify(const std::string& network);
        /// The table.
        static const std::map<std::string, std::string, std::less<>>& m_map();
    };

    /// The first attribution received.
    FromAdjust m_adjustInit{"init"};
    /// The latest attribution received.
    FromAdjust m_adjustAct{"act"};
    /// Conversion data carried over at creation.
    AppsFlyerConversionData m_appsFlyerConversionData;
    /// An attribution has been received.
    bool m_haveBeenReceived = false;

    /// A new record: suffixes set, conversion data loaded from the store.
    void InitializeUserData() override;
    /// Always true.
    bool IsValid() const override { return true; }
    /// A record that says the attribution was received releases events at once; repeated conversion
    /// keys are dropped (the first kept) and the mended record stored.
    void OnAfterLoad() override;
    /// Adds nothing before an attribution arrived; then the attribution entries and the conversion
    /// data (carried over, or simulated from the first attribution). Never fails: an entry whose key
    /// is already in the map is left out, with a warning the first time.
    void Populate(ValueDictionary& map) const override;

    /// Records an attribution: the first one also as "init", releasing events; always as "act"; saved.
    void UpdateWithAttribution(const IAttributionData& attribution);
    /// Releases held events if they are not released yet.
    void Timeout();

    /// An attribution has been received.
    bool haveBeenReceived() const { return m_haveBeenReceived; }
    /// Events may be sent: an attribution arrived, or the wait timed out.
    bool canBeSent() const { return m_haveBeenReceived || m_canBeSentCompletion.IsCompleted(); }
    /// Finishes when events may be sent.
    Engine::Task<bool> waitUntilCanBeSent() const { return m_canBeSentCompletion.Task(); }

    /// Stored members in order.
    template <class V>
    void VisitMembers(V& v) {
        VisitBaseMembers(v);
        v("m_adjustInit", m_adjustInit);
        v("m_adjustAct", m_adjustAct);
        v("m_appsFlyerConversionData", m_appsFlyerConversionData);
        v("m_haveBeenReceived", m_haveBeenReceived);
    }

private:
    void AddEntry(ValueDictionary& map, std::string_view key, std::optional<std::string_view> text) const;

    TaskCompletionSource m_canBeSentCompletion;
    mutable bool m_reportedClash = false;
};

}  // namespace Kitwork::Analytics
