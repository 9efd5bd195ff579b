/*
 * Supplies the empty setup for view tests that publish nothing extra.
 */
#include "ViewTestSupport.hpp"

namespace spacehound {

void setUpViewTest(QQmlEngine&) { }

} // namespace spacehound
