// The schedule editors shared by the number's business hours and the call-flow steps.
export { WeeklyHoursEditor } from "./WeeklyHoursEditor";
export { TimeOfDayPicker } from "./TimeOfDayPicker";
export { TimezonePicker } from "./TimezonePicker";
export { SpecialDatesEditor } from "./HolidaysEditor";
export { SpecialDateDialog, type SaveDates } from "./HolidayDialog";
