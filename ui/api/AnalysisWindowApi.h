// SPDX-License-Identifier: GPL-3.0-or-later
// The analysis window as the calculator window sees it. The window, its charts
// and the analysis code live in a module loaded on first use, so the
// calculator starts without them; this header is all the two share.
#pragma once

#include "DesignInput.h"

class QWidget;

// What the analysis window may ask of the calculator window.
class IDesignHost
{
public:
    virtual ~IDesignHost() = default;
    // Puts the design into the calculator's fields and calculates, as its
    // button does (the analysis window then follows it); false when the
    // calculator refuses it.
    virtual bool TakeDesign(const forms::DesignInput& design) = 0;
};

class IAnalysisWindow
{
public:
    virtual ~IAnalysisWindow() = default;
    // The top-level window; its parent owns it.
    virtual QWidget* Window() = 0;
    // Shows the network of this design; called on opening and after every
    // successful calculation.
    virtual void FollowDesign(const forms::DesignInput& design) = 0;
    // The calculator that opened the window, which takes the design of a
    // project opened in it; given once, after creation.
    virtual void SetDesignHost(IDesignHost* host) = 0;
    // Asks, where the window's document has changes not saved, whether to
    // save them: true when the window may go (saved or discarded), false
    // when the person keeps it. The calculator asks before it closes, since
    // the window goes with it.
    virtual bool MayClose() = 0;
};

// The module's entry point: creates the window as a child window of parent.
using CreateAnalysisWindowFunction = IAnalysisWindow* (*)(QWidget* parent);
inline constexpr char kCreateAnalysisWindowSymbol[] = "quadrature_create_analysis_window";
