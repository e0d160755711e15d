#pragma once

namespace Engine::DI {

// A service built by the container names its constructor's parameters:
//
//   class PlayerSaveService : public IPlayerSaveService {
//   public:
//       using Inject = Engine::DI::Inject<IPlayerSaveStorage&, IPlayerSaveMigrator&, IClock*>;
//       PlayerSaveService(IPlayerSaveStorage& storage, IPlayerSaveMigrator& migrator, IClock* clock);
//
// Parameter kinds: `T&` must be bound (resolution fails naming T and the asker),
// `T*` is optional (nullptr when unbound), `std::vector<T*>` is every binding of T in
// bind order, and any other type (values such as std::string, float or a config
// pointer passed "with arguments") is taken from the binding's extra arguments by type,
// falling back to the container.
template <class... Params>
struct Inject {};

} // namespace Engine::DI
