#pragma once
// The install attribution as the attribution adapter delivers it.
#include <optional>
#include <string>

namespace Kitwork::Analytics {

/// Read-only attribution fields; a string the service did not send is empty.
class IAttributionData {
public:
    virtual ~IAttributionData() = default;
    /// The service's device id.
    virtual const std::string& Adid() const = 0;
    /// The network the install is attributed to.
    virtual const std::string& Network() const = 0;
    /// The ad group.
    virtual const std::string& Adgroup() const = 0;
    /// The campaign.
    virtual const std::string& Campaign() const = 0;
    /// The creative.
    virtual const std::string& Creative() const = 0;
    /// The click label.
    virtual const std::string& ClickLabel() const = 0;
    /// The tracker's name.
    virtual const std::string& TrackerName() const = 0;
    /// The tracker's token.
    virtual const std::string& TrackerToken() const = 0;
    /// The cost type.
    virtual const std::string& CostType() const = 0;
    /// The cost amount, when the attribution carries one.
    virtual std::optional<double> CostAmount() const = 0;
    /// The cost currency.
    virtual const std::string& CostCurrency() const = 0;
};

}  // namespace Kitwork::Analytics
