#pragma once

#include <QWidget>

namespace Zelbor {
namespace Tirvane {

namespace detail {

// An invisible widget that hands the keyboard focus it receives on to its target and then calls the
// function on the target.
template <typename W, typename F>
class FocusForwarder : public QWidget
{
public:
    explicit FocusForwarder(QWidget* parent) : QWidget(parent) {}

    void SetTarget(W* target, F function)
    {
        m_target = target;
        m_function = function;
    }

protected:
    void focusInEvent(QFocusEvent*) override
    {
        if (!m_target)
            return;
        m_target->setFocus(Qt::OtherFocusReason);
        if (m_function)
            m_function(m_target);
    }

private:
    W* m_target = nullptr;
    F m_function = nullptr;
};

}  // namespace detail

// A focus forwarder that selects all text of its target.
template <typename W>
class FocusForwarderSelect : public detail::FocusForwarder<W, void (*)(W*)>
{
public:
    FocusForwarderSelect(QWidget* parent, W* target) : detail::FocusForwarder<W, void (*)(W*)>(parent)
    {
        this->SetTarget(target, &FocusForwarderSelect::Select);
    }

private:
    static void Select(W* target) { target->selectAll(); }
};

// A zero-size stop in the keyboard order that hands the focus it receives on to its target.
template <typename W>
class FocusForwarderSimple : public detail::FocusForwarder<W, void (*)(W*)>
{
public:
    FocusForwarderSimple(QWidget* parent, W* target) : detail::FocusForwarder<W, void (*)(W*)>(parent)
    {
        this->setFixedSize(0, 0);
        this->setFocusPolicy(Qt::WheelFocus);
        this->SetTarget(target, nullptr);
    }
};

}  // namespace Tirvane
}  // namespace Zelbor
