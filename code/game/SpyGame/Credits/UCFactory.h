#pragma once
// A registry of creators by kind name (names compared case-sensitively): the credits player's element
// and trajectory kinds. Filled once when the player is built. Main thread only.
#include <map>
#include <memory>
#include <string>

namespace UC {

template <class T>
class factory {
public:
    class base_type {
    public:
        virtual ~base_type() = default;
        virtual std::shared_ptr<T> Create() const = 0;
    };

    template <class K>
    class derived_type : public base_type {
    public:
        std::shared_ptr<T> Create() const override { return std::make_shared<K>(); }
    };

    // A second registration of a name replaces the first.
    template <class K>
    void Register(const std::wstring& name)
    {
        mCreators[name] = std::make_shared<derived_type<K>>();
    }

    // A new object of the named kind; empty for a name that is not registered.
    std::shared_ptr<T> Create(const std::wstring& name) const
    {
        const auto found = mCreators.find(name);
        return found == mCreators.end() ? nullptr : found->second->Create();
    }

private:
    std::map<std::wstring, std::shared_ptr<base_type>> mCreators;
};

} // namespace UC
