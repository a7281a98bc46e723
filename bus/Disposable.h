#pragma once

namespace Tavrin {

// Something that releases what it holds when Dispose is called. Destroying the object does not
// dispose it: a subscription stays registered until Dispose, whoever still holds its handle.
class IDisposable {
  public:
    virtual ~IDisposable() = default;
    virtual void Dispose() = 0;
};

}  // namespace Tavrin
