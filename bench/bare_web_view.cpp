// The start-up benchmark's yardstick: a bare Qt program whose window holds one QWebEngineView
// and nothing else, started as the program starts its window (the shared graphics context,
// the window about the size of the program's, shown at once).
#include <QApplication>
#include <QWebEngineView>

int main(int argc, char** argv) {
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication app(argc, argv);
  QWebEngineView view;
  view.resize(600, 406);
  view.show();
  return app.exec();
}
