/*
 * Files states by class in a map and tracks the initial, previous, current and next one as Held
 * records. InitializeStateMachine fills the map, picks the initial state and raises OnEnter_;
 * after that Update runs Step. Change requests only store nextState and raise OnExit_, and Step
 * later carries out the swap. The records are copies of the map's entries, so they stay when an
 * entry is removed, but they read as none once the state's component is destroyed.
 */
#include "framework/statemachine/StateMachine.h"

#include "engine/core/Log.h"
#include "engine/reflect/Type.h"

namespace Rook::StateMachine {

namespace {

std::string ClassName(const engine::reflect::TypeInfo* type) {
    return type != nullptr ? type->name() : std::string("<none>");
}

}  // namespace

EmptyState& EmptyState::NullState() {
    static EmptyState instance;
    return instance;
}

const engine::reflect::TypeInfo& EmptyState::StateClass() const {
    return engine::reflect::TypeOf<EmptyState>();
}

const engine::reflect::TypeInfo& State::StateClass() const {
    const auto* own = engine::reflect::Registry::Of(*this);
    // Without a registered class the state falls back to State itself. Two such states on one
    // machine would share that key, and AddState files only the first.
    return own != nullptr ? *own : engine::reflect::TypeOf<State>();
}

bool State::IsActive() const {
    auto* m = dynamic_cast<MachineBehaviour*>(machine_);
    if (m == nullptr)
        return false;
    StateInterface* current = m->CurrentState();
    // Type descriptions are compared by address, so this asks whether the current state has the
    // same class, not whether it is this very object.
    return current != nullptr && &current->StateClass() == &StateClass();
}

const engine::reflect::TypeInfo& MachineState::StateClass() const {
    const auto* own = engine::reflect::Registry::Of(*this);
    return own != nullptr ? *own : engine::reflect::TypeOf<MachineState>();
}

bool MachineState::IsActive() const {
    auto* m = dynamic_cast<MachineBehaviour*>(parent_);
    if (m == nullptr)
        return false;
    StateInterface* current = m->CurrentState();
    return current != nullptr && &current->StateClass() == &StateClass();
}

namespace detail {
void ThrowWrongMachine(const MachineInterface& machine, bool wantsMachineState,
                       bool wantsMachineBehaviour, const std::string& wanted) {
    std::string text = machine.name();
    // MachineState derives from MachineBehaviour, so asking for a MachineState sets both flags; it
    // has to be tested first or the second message would be chosen.
    if (wantsMachineState) {
        text += ".GetMachine() cannot return the type you requested!\tYour machine is derived "
                "from MachineBehaviour not MachineState!";
    } else if (wantsMachineBehaviour) {
        text += ".GetMachine() cannot return the type you requested!\tYour machine is derived "
                "from MachineState not MachineBehaviour!";
    } else {
        text += ".GetMachine() cannot return the type you requested!\n";
    }
    text += "Unable to cast the machine to " + (wanted.empty() ? std::string("the type") : wanted) +
            ".";
    throw StateMachineException(text);
}
}  // namespace detail

StateInterface* MachineBehaviour::Held::get() const {
    if (type == nullptr)
        return nullptr;
    // A handle that was never set has no raw pointer. That tells the shared empty state, which is
    // no engine object, apart from a component that has been destroyed, which reads as none below.
    if (!component.unsafe_raw())
        return state;  // the shared empty state
    return component ? state : nullptr;
}

MachineBehaviour::MachineBehaviour() = default;

MachineBehaviour::Held MachineBehaviour::Hold(StateInterface& state) const {
    Held held;
    held.state = &state;
    held.type = &state.StateClass();
    if (auto* object = dynamic_cast<engine::Object*>(&state))
        held.component = engine::Ref<engine::Object>(object);
    return held;
}

std::string MachineBehaviour::name() const {
    const engine::GameObject* owner = gameObjectOrNull();
    return owner != nullptr ? owner->name() : std::string();
}

void MachineBehaviour::InitializeStateMachine() {
    IsInitialized_ = true;
    // Filed like the other states, so ChangeState can reach it by class.
    AddState(EmptyState::NullState());
    for (const auto& state : GetComponents<StateInterface>()) {
        if (state && static_cast<const void*>(state.get()) != static_cast<const void*>(this))
            AddState(*state);
    }
    AddStatesManually();
    // A choice made through SetInitialState in AddStatesManually wins. Otherwise the starting
    // class set on the component is used if it is filed, and the empty state if it is unset or not
    // filed.
    if (!initialState) {
        const engine::reflect::TypeInfo* starting = _startingState.Type();
        auto found = starting != nullptr ? states.find(starting) : states.end();
        initialState = found != states.end() ? found->second : Hold(EmptyState::NullState());
    }
    previousState = initialState;
    currentState = initialState;
    if (initialState.get() == nullptr) {
        throw StateMachineException(
            "\n" + name() +
            ".nextState is null on Initialize()!\tDid you forget to call SetInitialState()?\n");
    }
    // Iterates over a copy, so a state may add or remove states while it initialises; those added
    // now are not initialised by this loop.
    const auto all = states;
    for (const auto& [type, held] : all) {
        if (StateInterface* s = held.get())
            s->InitializeStateMachine();
    }
    // The initial state is not entered here but in the first Step.
    OnEnter_ = true;
    OnExit_ = false;
}

void MachineBehaviour::Update() {
    if (IsInitialized_)
        Step();
}

void MachineBehaviour::Step() {
    // With Idle current and Walk pending, Idle exits, previous becomes Idle, current becomes Walk,
    // Walk enters, and Walk also executes below in the same step. A change asked for during Exit()
    // replaces the pending one, since nextState is read only afterwards.
    if (OnExit_) {
        if (StateInterface* old = currentState.get())
            old->Exit();
        previousState = currentState;
        currentState = nextState;
        nextState = Held{};
        // Cleared before the enter step, so that a change asked for there is kept.
        OnEnter_ = false;
        OnExit_ = false;
        if (StateInterface* now = currentState.get())
            now->Enter();
    } else if (OnEnter_) {
        OnEnter_ = false;
        if (StateInterface* now = currentState.get())
            now->Enter();
    }
    StateInterface* now = currentState.get();
    if (now == nullptr) {
        std::string text = "\n" + name();
        // The record keeps its type after the component is gone, so the message can still name the
        // lost state.
        if (initialState) {
            text += ".currentState " + ClassName(currentState.type) +
                    " is null when calling Execute()!\tDid you change state to a valid state?\n";
        } else {
            text += ".currentState is null when calling Execute()!\tDid you set initial state?\n";
        }
        text += "  at Rook.StateMachine.MachineBehaviour.Update()";
        throw StateMachineException(text);
    }
    now->Execute();
}

void MachineBehaviour::SetInitialState(Type type) {
    // The state must already be filed. An unknown class clears the choice without a log entry, and
    // InitializeStateMachine then falls back to the starting class.
    auto found = states.find(&type);
    initialState = found != states.end() ? found->second : Held{};
}

void MachineBehaviour::ChangeState(Type type) {
    auto found = states.find(&type);
    if (found == states.end()) {
        engine::Log::Error("Missing state " + type.name() + " on machine " + name());
        return;
    }
    // The last request before a step wins: after asking for Walk and then Jump, Walk is never
    // entered. Asking for the current state exits and re-enters it.
    nextState = found->second;
    OnExit_ = true;
}

void MachineBehaviour::BackToDefaultState() {
    // The default is the configured starting class, which can differ from a state chosen through
    // SetInitialState.
    const engine::reflect::TypeInfo* starting = _startingState.Type();
    if (starting == nullptr) {
        ChangeToEmptyState();
        return;
    }
    ChangeState(*starting);
}

void MachineBehaviour::BackToPreviousState() {
    // Calling this repeatedly, with a step between, alternates between two states, because each
    // swap makes the state just left the previous one. The type is empty only before
    // initialisation.
    if (previousState.type != nullptr) {
        ChangeState(*previousState.type);
        return;
    }
    BackToDefaultState();
}

void MachineBehaviour::ChangeToEmptyState() {
    // Does not look in the map, so it works even after RemoveAllStates().
    nextState = Hold(EmptyState::NullState());
    OnExit_ = true;
}

bool MachineBehaviour::IsInEmptyState() const {
    return currentState.get() == &EmptyState::NullState();
}

bool MachineBehaviour::IsInDefaultState() const {
    // The first test keeps an uninitialised machine with no starting class from matching none
    // against none.
    return currentState.type != nullptr && currentState.type == _startingState.Type();
}

bool MachineBehaviour::IsCurrentState(Type type) const { return currentState.type == &type; }

bool MachineBehaviour::IsCurrentStateCore(Type type, bool allowBaseType) const {
    if (currentState.type == nullptr)
        return false;
    return allowBaseType ? currentState.type->IsA(type) : currentState.type == &type;
}

bool MachineBehaviour::IsPreviousStateCore(Type type, bool allowBaseType) const {
    if (previousState.type == nullptr)
        return false;
    return allowBaseType ? previousState.type->IsA(type) : previousState.type == &type;
}

StateInterface* MachineBehaviour::GetStateCore(Type type, bool logMissing) const {
    auto found = states.find(&type);
    if (found == states.end()) {
        if (logMissing)
            engine::Log::Error("Missing State: " + type.name());
        return nullptr;
    }
    // A filed state whose component has been destroyed also comes back as none, without the log
    // entry.
    return found->second.get();
}

bool MachineBehaviour::AddState(StateInterface& state) {
    return AddStateAs(state.StateClass(), state);
}

bool MachineBehaviour::AddStateAs(Type key, StateInterface& state) {
    // The first state under a key stays; a refused one is not given this machine.
    if (states.contains(&key))
        return false;
    state.SetMachine(this);
    Held held = Hold(state);
    // Replaces the state's own class with the key it is filed under. A Walk filed as Move is then
    // current for Move, but not for Walk in an exact comparison.
    held.type = &key;
    states.emplace(&key, held);
    return true;
}

bool MachineBehaviour::AddState(Type type) {
    if (states.contains(&type))
        return false;
    StateInterface* state = nullptr;
    // A component of exactly this class already on the object is used before a new one is created.
    for (const auto& candidate : GetComponents<StateInterface>()) {
        if (candidate && &candidate->StateClass() == &type) {
            state = candidate.get();
            break;
        }
    }
    if (state == nullptr) {
        std::shared_ptr<engine::Object> made = type.CreateObject();
        auto component = std::dynamic_pointer_cast<engine::Component>(made);
        auto* asState = dynamic_cast<StateInterface*>(made.get());
        if (!component || asState == nullptr) {
            engine::Log::Error("AddState: " + type.name() + " is not a state component");
            return false;
        }
        gameObject().AddComponent(component);
        state = asState;
    }
    return AddStateAs(type, *state);
}

// Only the map entry goes: a removed current state keeps executing until a change or a reset.
void MachineBehaviour::RemoveState(Type type) { states.erase(&type); }

bool MachineBehaviour::HasState(Type type) const { return states.contains(&type); }

void MachineBehaviour::RemoveAllStates() { states.clear(); }

void MachineBehaviour::Reset() {
    // Returns to the initial state without calling Exit() on the current one, and drops a pending
    // change. The initial state is entered at the next step, after the states' own Reset() calls
    // below.
    previousState = initialState;
    currentState = initialState;
    OnEnter_ = true;
    OnExit_ = false;
    const auto all = states;
    for (const auto& [type, held] : all) {
        if (StateInterface* s = held.get())
            s->Reset();
    }
}

StateInterface* MachineBehaviour::CurrentState() const { return currentState.get(); }
StateInterface* MachineBehaviour::PreviousState() const { return previousState.get(); }
StateInterface* MachineBehaviour::NextState() const { return nextState.get(); }

}  // namespace Rook::StateMachine
