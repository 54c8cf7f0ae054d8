#pragma once
// The base of style assets: a reusable appearance kept in a settings asset and applied to many targets
// by stylizer components. It carries no fields of its own.

namespace Kitwork::Stylizer {

class AStyle {
public:
    /// Abstract: only concrete styles exist.
    virtual ~AStyle() = 0;

protected:
    AStyle() = default;
    AStyle(const AStyle&) = default;
    AStyle& operator=(const AStyle&) = default;
};

inline AStyle::~AStyle() = default;

}  // namespace Kitwork::Stylizer
