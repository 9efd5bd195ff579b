// The map and overview pages' tests: the sample home and its app model, made once for the program.
#include "AppFixture.hpp"
#include "MapPageFixture.hpp"
#include "ViewTestSupport.hpp"

namespace spacehound {

void setUpViewTest(QQmlEngine&)
{
    publishAppFixture<MapPageFixture>("MapFixture", HomePlace::buildFolder);
}

} // namespace spacehound
