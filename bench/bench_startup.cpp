// The parts of start-up on their own: loading and decoding the pictures, and building
// the step windows from their layouts with the pictures already loaded. The whole
// start-up on a real desktop is measured by desktop_bench.py.

#include "media/picturestore.h"
#include "app/tapplication.h"
#include "app/toolkit.h"
#include "stepwindows.h"

#include <QApplication>

#include <benchmark/benchmark.h>

// Each picture loaded, then decoded as the window that shows it is built.
static void DecodePictures(benchmark::State &state)
{
    for (auto _ : state) {
        TPictureStore store;
        for (const QString &name : store.Names()) {
            const TResult<TGraphicRef> picture = store.Get(name);
            (*picture)->Decode();
            benchmark::DoNotOptimize((*picture)->SolidColour());
        }
    }
}
BENCHMARK(DecodePictures)->Unit(benchmark::kMillisecond);

static void BuildAllWindows(benchmark::State &state)
{
    TPictureStore &pictures = TPictureStore::BuiltIn();  // the store every application uses
    for (const QString &name : pictures.Names())
        if (!pictures.Get(name))
            state.SkipWithError("a built-in picture does not load");
    for (auto _ : state) {
        TApplication application;
        MAILTRAINER_STEPS(MAILTRAINER_CREATE_FORM)
        benchmark::DoNotOptimize(StepForms());
    }
}
BENCHMARK(BuildAllWindows)->Unit(benchmark::kMillisecond);

int main(int argc, char *argv[])
{
    PrepareToolkit();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    SetUpApplication();  // the style, palette and translation the program starts with
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
