#pragma once

// The tracker factory under its other name, ApplicationTrackingHub.
#include <Reporting/Tracking/ApplicationTrackerFactory.h>
