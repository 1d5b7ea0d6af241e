// TemplateHandle and InstanceHandle: the asynchronous results of TemplateRegistry.
#include "engine/assets/TemplateHandles.h"

namespace Engine {

namespace {

// Lets both handle types return an error by reference even when they hold no operation: the static
// string outlives every caller.
const std::string& NoError() {
    static const std::string empty;
    return empty;
}

}  // namespace

const std::string& TemplateHandle::Error() const {
    return operation_ ? operation_->error : NoError();
}

// An empty or finished handle gives an already completed task, so awaiting it cannot hang.
Task<void> TemplateHandle::Completion() const {
    if (!operation_ || IsDone()) {
        return CompletedTask();
    }
    return operation_->done.GetTask();
}

const std::string& InstanceHandle::Error() const {
    return operation_ ? operation_->error : NoError();
}

Task<void> InstanceHandle::Completion() const {
    if (!operation_ || IsDone()) {
        return CompletedTask();
    }
    return operation_->done.GetTask();
}

void InstanceHandle::Release() {
    if (!operation_) {
        return;
    }
    // The flag is set on the shared operation before this handle lets go, so an instantiation
    // still pending can see that its object is no longer wanted.
    operation_->released = true;
    if (SceneObject* object = operation_->instance.Get()) {
        object->Destroy();
    }
    operation_.reset();
}

}  // namespace Engine
