#pragma once
// Base of every manager: one component in the scene, reached from anywhere through Instance().
// Main thread only, as the scene it searches and creates in is: no lock guards its state.
#include <cstdint>
#include <string>
#include <typeinfo>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Handle.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Scene.h"

namespace singleton_detail {
// Readable class name for the warning line ("GameplayManager", not a mangled name).
std::string ClassName(const char* mangled);
// Identifies the running engine. Tests run many engines one after another in one process, and
// the accessor's state (including the shutdown flag) belongs to one run, not to the process.
std::uint64_t CurrentRun();
}  // namespace singleton_detail

template <class T>
class Singleton : public engine::Component {
public:
    // The single instance of T, or nullptr (with a warning) once T has been shut down.
    static T* Instance() {
        SyncRun();
        if (m_ShuttingDown) {
            engine::Log::Warning("[Singleton] Instance '" + Name() + "' already destroyed. Returning null.");
            return nullptr;
        }
        if (T* found = m_Instance.get()) return found;
        engine::Engine* running = engine::Engine::Current();
        if (running == nullptr) return nullptr;
        m_Instance = engine::Ref<T>(running->scene().FindFirstOfType<T>());
        if (!m_Instance) {
            engine::GameObject& holder = running->scene().CreateObject(Name() + " (Singleton)");
            // Attaching runs T's OnCreated, which may read Instance again: that call's search finds
            // the component being attached.
            T& created = holder.AddComponent<T>();
            if (!m_Instance) m_Instance = engine::Ref<T>(&created);
        }
        return m_Instance.get();
    }

    // A manager that overrides either hook calls this base version too.
    void OnEngineQuit() override {
        SyncRun();
        m_ShuttingDown = true;
    }
    void OnDestroy() override {
        SyncRun();
        m_ShuttingDown = true;
    }

private:
    static const std::string& Name() {
        static const std::string name = singleton_detail::ClassName(typeid(T).name());
        return name;
    }
    // A new engine means a new run: forget the previous run's instance and shutdown.
    static void SyncRun() {
        const std::uint64_t run = singleton_detail::CurrentRun();
        if (run == m_Run) return;
        m_Run = run;
        m_ShuttingDown = false;
        m_Instance = engine::Ref<T>();
    }

    static inline bool m_ShuttingDown = false;
    static inline engine::Ref<T> m_Instance;
    static inline std::uint64_t m_Run = 0;
};
