// Opening hours as the pages hold them: the weekly hours, special dates and the time-zone list.
export * from "./holidays";
export * from "./weeklyHours";
export * from "./timezones";
