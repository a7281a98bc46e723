#pragma once
// A component state machine whose states are keyed by their class.
//
//   class Idle : public Rook::StateMachine::State { void Enter() override; ... TB_REFLECT(...) };
//   machine->ChangeState<Walk>();   // takes effect at the machine's next frame step
//
// States are described classes (TB_REFLECT); the key of a state is its own most derived class.
// The machine steps once per frame after InitializeStateMachine(): a pending change exits the
// current state, makes the next one current and enters it; then the current state executes.
// A change asked for while a state enters is kept for the next step. Every machine also holds
// the shared empty state (EmptyState::NullState()), which does nothing.
#include <functional>
#include <map>
#include <stdexcept>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Exception.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/Describe.h"
#include "framework/util/ClassReference.h"
#include "framework/util/SingletonComponent.h"

namespace Rook::StateMachine {

class MachineInterface;
class MachineBehaviour;

// A failure of the machine's use (a state missing on initialise, a wrong machine class).
class StateMachineException : public engine::Exception {
  public:
    using engine::Exception::Exception;
};

class StateInterface {
  public:
    virtual ~StateInterface() = default;
    virtual bool IsActive() const = 0;
    virtual void SetMachine(MachineInterface* machine) = 0;
    virtual MachineInterface* machine() const = 0;
    virtual void InitializeStateMachine() = 0;
    virtual void Enter() = 0;
    virtual void Execute() = 0;
    virtual void Exit() = 0;
    virtual void Reset() = 0;
    // The class the state is kept under.
    virtual const engine::reflect::TypeInfo& StateClass() const = 0;

    // The machine as a T; none without a machine; a machine of another class is a failure.
    template <typename T>
    T* GetMachine() const;
};

class MachineInterface {
  public:
    using Type = const engine::reflect::TypeInfo&;
    virtual ~MachineInterface() = default;

    virtual void SetInitialState(Type type) = 0;
    virtual void ChangeState(Type type) = 0;
    virtual bool IsCurrentState(Type type) const = 0;
    virtual bool AddState(StateInterface& state) = 0;
    virtual bool AddState(Type type) = 0;
    virtual void RemoveState(Type type) = 0;
    virtual bool HasState(Type type) const = 0;
    virtual void RemoveAllStates() = 0;
    virtual void Reset() = 0;
    virtual std::string name() const = 0;

    template <typename T>
    void SetInitialState() {
        SetInitialState(engine::reflect::TypeOf<T>());
    }
    template <typename T>
    void ChangeState() {
        ChangeState(engine::reflect::TypeOf<T>());
    }
    template <typename T>
    bool IsCurrentState(bool allowBaseType) const {
        return IsCurrentStateCore(engine::reflect::TypeOf<T>(), allowBaseType);
    }
    template <typename T>
    T* GetState() const {
        return dynamic_cast<T*>(GetStateCore(engine::reflect::TypeOf<T>(), true));
    }
    template <typename T>
    bool AddState(T& state) {
        return AddStateAs(engine::reflect::TypeOf<T>(), state);
    }
    template <typename T>
    void RemoveState() {
        RemoveState(engine::reflect::TypeOf<T>());
    }
    template <typename T>
    bool HasState() const {
        return HasState(engine::reflect::TypeOf<T>());
    }

  protected:
    virtual bool IsCurrentStateCore(Type type, bool allowBaseType) const = 0;
    virtual StateInterface* GetStateCore(Type type, bool logMissing) const = 0;
    virtual bool AddStateAs(Type key, StateInterface& state) = 0;
};

// The state that does nothing; one instance shared by every machine.
class EmptyState final : public StateInterface {
  public:
    static EmptyState& NullState();

    bool IsActive() const override { return false; }
    void SetMachine(MachineInterface*) override {}
    MachineInterface* machine() const override { return nullptr; }
    void InitializeStateMachine() override {}
    void Enter() override {}
    void Execute() override {}
    void Exit() override {}
    void Reset() override {}
    const engine::reflect::TypeInfo& StateClass() const override;

    TB_RECORD(EmptyState, "Rook.StateMachine") {}
};

class MachineBehaviour : public engine::Behaviour, public MachineInterface {
  public:
    MachineBehaviour();

    // MachineInterface
    void SetInitialState(Type type) override;
    void ChangeState(Type type) override;
    bool IsCurrentState(Type type) const override;
    bool AddState(StateInterface& state) override;
    bool AddState(Type type) override;
    void RemoveState(Type type) override;
    bool HasState(Type type) const override;
    void RemoveAllStates() override;
    void Reset() override;
    std::string name() const override;
    using MachineInterface::AddState;
    using MachineInterface::ChangeState;
    using MachineInterface::HasState;
    using MachineInterface::IsCurrentState;
    using MachineInterface::RemoveState;
    using MachineInterface::SetInitialState;

    virtual void AddStatesManually() {}
    virtual void InitializeStateMachine();

    void BackToDefaultState();
    void BackToPreviousState();
    void ChangeToEmptyState();
    bool IsInEmptyState() const;
    bool IsInDefaultState() const;
    const engine::reflect::TypeInfo* StartingStateType() const { return _startingState.Type(); }
    void SetStartingState(std::string typeName) { _startingState.typeName = std::move(typeName); }
    template <typename T>
    bool IsPreviousState(bool allowBaseType) const {
        return IsPreviousStateCore(engine::reflect::TypeOf<T>(), allowBaseType);
    }

    StateInterface* GetState(Type type) const { return GetStateCore(type, true); }
    using MachineInterface::GetState;
    StateInterface* CurrentState() const;
    template <typename T>
    T* CurrentState() const {
        return dynamic_cast<T*>(CurrentState());
    }
    StateInterface* PreviousState() const;
    StateInterface* NextState() const;
    bool IsInitialized() const { return IsInitialized_; }

    // One step of the machine (also run by Update once initialised).
    void Step();

  protected:
    void Update() override;
    bool IsCurrentStateCore(Type type, bool allowBaseType) const override;
    StateInterface* GetStateCore(Type type, bool logMissing) const override;
    bool AddStateAs(Type key, StateInterface& state) override;

  private:
    // A state held by the machine: a component (read through a handle, so a destroyed one
    // reads as none) or the shared empty state.
    struct Held {
        engine::Ref<engine::Object> component;
        StateInterface* state = nullptr;
        const engine::reflect::TypeInfo* type = nullptr;
        StateInterface* get() const;
        explicit operator bool() const { return type != nullptr; }
    };
    Held Hold(StateInterface& state) const;
    bool IsPreviousStateCore(Type type, bool allowBaseType) const;

    Rook::ClassReference _startingState;
    std::map<const engine::reflect::TypeInfo*, Held> states;
    Held previousState;
    Held currentState;
    Held nextState;
    Held initialState;
    bool OnEnter_ = false;
    bool OnExit_ = false;
    bool IsInitialized_ = false;

  public:
    TB_REFLECT(MachineBehaviour, "Rook.StateMachine", engine::Behaviour) {
        type.Field("_startingState", &MachineBehaviour::_startingState);
    }
};

// A state that lives on the machine's object.
class State : public engine::Behaviour, public StateInterface {
  public:
    bool IsActive() const override;
    void SetMachine(MachineInterface* machine) override { machine_ = machine; }
    MachineInterface* machine() const override { return machine_; }
    void InitializeStateMachine() override {}
    void Enter() override {}
    void Execute() override {}
    void Exit() override {}
    void Reset() override {}
    const engine::reflect::TypeInfo& StateClass() const override;

  private:
    MachineInterface* machine_ = nullptr;

  public:
    TB_REFLECT(State, "Rook.StateMachine", engine::Behaviour) {}
};

template <typename TMachine>
class StateOf : public State {
  public:
    TMachine* machine() const { return dynamic_cast<TMachine*>(State::machine()); }
};

// A machine that is itself a state of another machine.
class MachineState : public MachineBehaviour, public StateInterface {
  public:
    bool IsActive() const override;
    void SetMachine(MachineInterface* machine) override { parent_ = machine; }
    MachineInterface* machine() const override { return parent_; }
    void InitializeStateMachine() override { MachineBehaviour::InitializeStateMachine(); }
    void Enter() override {}
    void Execute() override {}
    void Exit() override {}
    void Reset() override { MachineBehaviour::Reset(); }
    const engine::reflect::TypeInfo& StateClass() const override;

  private:
    MachineInterface* parent_ = nullptr;

  public:
    TB_REFLECT(MachineState, "Rook.StateMachine", MachineBehaviour) {}
};

template <typename TMachine>
class MachineStateOf : public MachineState {
  public:
    TMachine* machine() const { return dynamic_cast<TMachine*>(MachineState::machine()); }
};

namespace detail {
[[noreturn]] void ThrowWrongMachine(const MachineInterface& machine, bool wantsMachineState,
                                    bool wantsMachineBehaviour, const std::string& wanted);
}

template <typename T>
T* StateInterface::GetMachine() const {
    MachineInterface* m = machine();
    if (m == nullptr)
        return nullptr;
    if (T* as = dynamic_cast<T*>(m))
        return as;
    std::string wanted;
    if constexpr (engine::reflect::Described<T>)
        wanted = engine::reflect::TypeOf<T>().name();
    detail::ThrowWrongMachine(*m, std::is_base_of_v<MachineState, T>,
                              std::is_base_of_v<MachineBehaviour, T>, wanted);
}

// A machine that is also a component singleton: Instance() logs when none is found.
template <typename T>
class SingletonMachineBehaviour : public MachineBehaviour, public Rook::Util::ISingletonComponent {
  public:
    bool isSingletonObject() const override { return true; }
    static engine::Ref<T> Instance() { return Rook::Util::SceneSingleton<T>::GetSingleton(true, true); }
    static engine::Ref<T> DoesInstanceExist() {
        return Rook::Util::SceneSingleton<T>::GetSingleton(false, false);
    }

  protected:
    void Awake() override { Rook::Util::SceneSingleton<T>::Awake_(static_cast<T&>(*this)); }
    void OnDestroy() override { Rook::Util::SceneSingleton<T>::Destroy_(); }
};

}  // namespace Rook::StateMachine
