// SPDX-License-Identifier: GPL-3.0-or-later
// Resource numbers: dialog templates, strings, the icon, the system-menu
// command and the controls of the calculator window.
#pragma once

enum : int {
    IDD_ABOUTBOX = 100,
    IDS_ABOUTBOX = 101,
    IDD_MAIN = 102,
    IDR_MAINFRAME = 128,

    IDS_ANALYSIS = 103,
    IDS_LANGUAGE = 104,

    IDM_ABOUTBOX = 0x0010,
    IDM_ANALYSIS = 0x0020,
    IDM_LANGUAGE_RUSSIAN = 0x0030,
    IDM_LANGUAGE_ENGLISH = 0x0040,
    IDM_LANGUAGE = 0x0050, // the submenu of the two above

    IDC_SECTIONS = 1000,
    IDC_LOW_FREQ = 1001,
    IDC_HIGH_FREQ = 1002,
    IDC_CALCULATE = 1003,
    IDC_CAPACITANCE = 1004,
    IDC_SUPPRESSION = 1005,
    IDC_FREQ_LIST = 1006,
    IDC_LABELS = 1007,
    IDC_RES_LIST = 1008,
    IDC_VERSION = 1009,
};
