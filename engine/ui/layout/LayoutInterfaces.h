// The three roles a component can play in UI layout.
#pragma once

namespace Engine {

/// A component that reports how big its rect wants to be. The rebuild asks every source for
/// its horizontal input, then (after horizontal sizes are set) for its vertical input, so a
/// wrapping text can report a height for the width it was given. A value below 0 means "no
/// opinion"; among sources on one object the highest priority with an opinion wins, and equal
/// priorities take the largest value.
class LayoutInput {
public:
    virtual ~LayoutInput() = default;
    /// Computes the horizontal values (children are computed first).
    virtual void CalculateLayoutInputHorizontal() {}
    /// Computes the vertical values (after horizontal sizes are applied).
    virtual void CalculateLayoutInputVertical() {}
    virtual float MinWidth() const { return -1.0f; }
    virtual float PreferredWidth() const { return -1.0f; }
    virtual float FlexibleWidth() const { return -1.0f; }
    virtual float MinHeight() const { return -1.0f; }
    virtual float PreferredHeight() const { return -1.0f; }
    virtual float FlexibleHeight() const { return -1.0f; }
    virtual int LayoutPriority() const { return 0; }
};

/// A component that sets rect sizes and positions: layout groups set their children, size
/// fitters set their own rect. Called parents first, fitters before groups on one object.
class LayoutController {
public:
    virtual ~LayoutController() = default;
    /// Sets horizontal sizes and positions.
    virtual void SetLayoutHorizontal() = 0;
    /// Sets vertical sizes and positions.
    virtual void SetLayoutVertical() = 0;
    /// Whether it controls its own rect (a fitter) rather than its children (a group).
    virtual bool ControlsSelf() const { return false; }
};

/// A component that can take its object out of its parent group's layout.
class LayoutIgnorer {
public:
    virtual ~LayoutIgnorer() = default;
    virtual bool IgnoreLayout() const = 0;
};

}  // namespace Engine
