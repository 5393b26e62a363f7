#pragma once
// The base of the game's managers: one instance per manager class, made on first use.
//
// The instance is a function-local static, so it is built the first time `getInstance()` runs
// and destroyed when the process ends, after main returns. A manager derives from its own
// SingleTon and befriends it when its constructor is not public:
//
//     class DataManager : public SingleTon<DataManager> {
//         friend class SingleTon<DataManager>;
//         DataManager() = default;
//     };
//     SingleTon<DataManager>::getInstance()->readAlldatas();
//
// All game code runs on the rendering thread; the static's thread-safe initialisation is not
// relied on for anything else.
template <typename T>
class SingleTon {
public:
    static T* getInstance() {
        static T instance;
        return &instance;
    }

    virtual ~SingleTon() = default;

protected:
    SingleTon() = default;
    SingleTon(const SingleTon&) = delete;
    SingleTon& operator=(const SingleTon&) = delete;
};
