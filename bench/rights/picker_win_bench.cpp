// Filling the picker must take time in proportion to the number of templates.
#include <benchmark/benchmark.h>

#include <string>

#include "tests/support/rights/loaded_plugin_win.h"

namespace {

constexpr int kIssuerList = 17001;
constexpr int kTemplateList = 17002;

// Times the filling alone, by selecting the issuer again in a picker that exists already.
void FillPicker(benchmark::State& state) {
  const auto host = MakeHostWindow();
  const LoadedSdk sdk;
  const LoadedPlugin plugin;
  sdk.state.custom_templates.clear();
  sdk.state.issuers = {{L"Issuer"}};
  for (int i = 0; i < state.range(0); ++i) {
    sdk.state.issuers[0].templates.push_back({L"Confidential to project " + std::to_wstring(i)});
  }
  plugin.Kestrelock_Initialize(sdk.path(), nullptr, /*silent=*/1);
  const HWND picker = plugin.CreateKestrelockDlg(300, 500, host.get(), 0);

  for (auto _ : state) {
    SendMessageW(picker, WM_COMMAND, MAKEWPARAM(kIssuerList, LBN_SELCHANGE), 0);
    sdk.state.calls.clear();
  }
  if (SendDlgItemMessageW(picker, kTemplateList, LB_GETCOUNT, 0, 0) != state.range(0)) {
    state.SkipWithError("The picker was not filled");
  }
}
BENCHMARK(FillPicker)->Arg(200)->Arg(2000)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
