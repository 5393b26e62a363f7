#pragma once
// What a MyDialog tells when one of its buttons closed it: negative for no or OK, positive
// for yes, with the user data the dialog was made with. A dialog closed by the back key
// tells nothing.
class DialogCallback {
public:
    virtual ~DialogCallback() = default;
    virtual void onNegativeClick(void* userData) = 0;
    virtual void onPositiveClick(void* userData) = 0;
};
