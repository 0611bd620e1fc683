#pragma once
// The device services of the browser: no file manager (the share panel's folder action is
// hidden), saved and shared pictures offered as downloads, links opened in a new tab.
namespace zentle {

/// Installs the browser's Device, Gallery and ShareSheet.
void installWebServices();

}  // namespace zentle
