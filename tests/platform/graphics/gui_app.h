#pragma once

// Makes sure a QGuiApplication (offscreen in tests) exists for text drawing;
// an application object made elsewhere in the process is used as it is.
void EnsureGuiApplication();
