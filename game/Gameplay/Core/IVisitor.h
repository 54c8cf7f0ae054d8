#pragma once
// The visitor pair that lets pickups, the cowboy's stack and the wagons' collectors find each other
// on contact: Accept hands the visitable itself to the visitor, whose Visit tests the concrete type
// and ignores any other.
namespace Orbelle::Dustwain::Core {

class IVisitable;

/// Something that visits: learns through Visit what it touched.
class IVisitor {
public:
    virtual ~IVisitor() = default;
    /// Called by `visitable.Accept(*this)` with the visitable itself.
    virtual void Visit(IVisitable& visitable) = 0;
};

/// Something that can be visited.
class IVisitable {
public:
    virtual ~IVisitable() = default;
    /// Calls `visitor.Visit(*this)`.
    virtual void Accept(IVisitor& visitor) = 0;
};

}  // namespace Orbelle::Dustwain::Core
