#pragma once
// IService: the marker of everything the service locator keeps.

namespace Rook::Services {

class IService {
  public:
    virtual ~IService() = default;
};

}  // namespace Rook::Services
