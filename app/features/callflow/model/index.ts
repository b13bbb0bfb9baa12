// The call-flow model: the step catalogue, compiling and checking a canvas,
// the stored document, rebuilding a canvas from service nodes, and the words
// for who published a version.
export * from "./stepData";
export * from "./catalogue";
export { menuKeys, MENU_KEY_ORDER, type MenuKey } from "./kinds/audioSteps";
export { stepTargets, forwardNumber } from "./kinds/ringSteps";
export { daysFromService, daysToService, type CanvasDay } from "./hoursDays";
export { indexFlow, resolveBranch, type FlowIndex } from "./resolve";
export * from "./compileCanvas";
export * from "./publishRequest";
export * from "./canvasDocument";
export * from "./rebuild";
export * from "./record";
export * from "./describePublish";
export * from "./dirty";
